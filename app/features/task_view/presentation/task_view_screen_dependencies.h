#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/object_info.h"
#include "core/domain/model/resource_file_container.h"
#include "core/domain/model/task_info.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "features/lists/common/object_status_change_event.h"
#include "features/task_view/domain/task_view_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What the task card calls outside its feature; the shell fills it. A dialog that is missing
// leaves its action disabled.
struct TaskViewScreenDependencies
{
    TaskViewDependencies data;
    // The time card of the task: a view owning its state holders. None leaves the time card out.
    std::function<QWidget *(ObjectInfo info, QWidget *parent)> timeCard;
    // The task editor for the task and the viewed occurrence.
    std::function<void(QWidget *context, QString taskUuid, std::optional<QDateTime> date)> editTask;
    // The date-time picker that the dates section opens; one without a dialog leaves it inert.
    Required<DateTimePickers> pickers;
    // Cancels, archives and activates through the application's status holder, which refuses
    // activating below a cancelled container and explains why. None leaves those actions disabled.
    std::function<void(ObjectStatusChangeEvent event)> changeStatus;
    // The in-app clipboard.
    std::function<void(QString taskUuid)> copyTask;
    // Opens a project or context list ("project", "context", with the uuid) and records that going
    // back from it reopens the card of `taskUuid` for `date`.
    std::function<void(QString route, QString uuid, QString taskUuid, std::optional<QDateTime> date)>
        openLocation;
    // The checklist page of the task for the occurrence `day`, stacked over the card; `onClosed`
    // runs once when the page goes, however it goes.
    std::function<void(QWidget *context, std::function<void()> onClosed, std::optional<QDateTime> day,
                       TaskInfo taskInfo)>
        openChecklist;
    // The attachment viewer for `container`, paging through `attachedResources`; `type` is given
    // by the all-images and all-videos sheets.
    std::function<void(QWidget *context, ResourceFileContainer container,
                       QList<ResourceFileContainer> attachedResources, std::optional<QVResourceType> type)>
        showResource;
    // The system file picker with a filter ("any", "image", "video"); empty when cancelled.
    std::function<QCoro::Task<QList<PlatformFileData>>(QWidget *context, QString filter)> pickFiles;
    // The audio recorder; none when closed without a recording.
    std::function<QCoro::Task<std::optional<PlatformFileData>>(QWidget *context)> recordAudio;
    // The attachment picker of stored files of a kind ("file", "audio", "image", "video"), with the
    // task's attachments of that kind ticked: calls back with the attached and detached containers.
    std::function<void(
        QWidget *context, QString kind, std::optional<qint64> taskId, QList<ResourceFileContainer> current,
        std::function<void(QList<ResourceFileContainer>, QList<ResourceFileContainer>)> onSave)>
        pickStoredFiles;
    // The system save dialog with a suggested name; none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QWidget *context, QString suggestedName)> saveAsDialog;
    // The cloud file actions: a public link, and a download that runs `onDone` once stored.
    std::function<void(QString storedName)> requestPublicFileUrl;
    std::function<void(QString storedName, std::function<void()> onDone)> downloadFile;
    // The transfers of attachment files that the badges follow; none: nothing is transferred.
    QPointer<CloudTransferSource> transfers;
    // Makes the card read again at every sync end and cloud transfer step; the listeners live as
    // long as `card`.
    std::function<void(QWidget *card, std::function<void()> reread)> attachListeners;
};
