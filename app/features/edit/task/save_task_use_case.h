#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/shared/file_drop/file_import_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// The task in the editor was deleted or changed its state since the editor opened it.
class EditedTaskChangedException : public QVException
{
public:
    using QVException::QVException;
};

// Everything the task editor hands to its save, taken by value when the save is made.
struct SaveTaskRequest
{
    QString title; // as typed; stored trimmed
    std::optional<QString> memo; // none when the editor's memo is empty
    std::optional<QString> parentUuid; // the project; none (or the picker's no-project row): the inbox
    bool isFavorite = false;
    bool isActive = true; // the status switch
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> openedDayDate;
    std::optional<Repetition> repetition;
    QStringList contextUuids;
    // The task as the editor loaded it; none for a new task.
    std::optional<QVTask> task;
    QList<ChecklistItemData> checklists;
    QStringList checklistSortOrder; // empty until the user dragged
    // Whether the stored checklist was loaded into the editor. Without it only the rows added in
    // the editor are stored: nothing is deleted and no order is written.
    bool checklistLoaded = true;
    // The occurrence the checklist of a recurring task was loaded for.
    std::optional<QDateTime> checklistDay;
    QList<PlatformFileData> newFiles;
    QList<PlatformFileData> newAudioNotes;
    QList<PlatformFileData> newImages;
    QList<PlatformFileData> newVideos;
    QList<QVResource> linkedResources;
    QList<QVResource> unlinkedResources;
    // Files (in the attachment store) that are deleted once the save has committed: notes recorded
    // in the editor, now imported under their stored names.
    QList<PlatformFileData> temporaryFiles;
};

// Writes what the task editor holds in one piece. First, outside any transaction and holding the
// program's import turn, the new files are read and copied into the attachment store; then one
// transaction stores the skipped occurrences of a moved end date, the task, its completion or
// reopening, its checklist, the new attachment records and the links and unlinks. After the commit
// one change is announced (the task), and a completion is sent as a usage event. A failure rolls
// everything back, removes the copies of the first step, and announces nothing.
//
// The edited task is read again inside the transaction: one deleted, completed or reopened since
// the editor opened it (by a sync, by another window) is left as it is now and the save fails with
// EditedTaskChangedException, so that an edit never brings a deleted task back.
//
// A stored task that the server knows (or has changes waiting to go there) and whose fields did
// not change is not written again; the other steps still run. The status switch acts only when it
// differs from how the task opened: an open (or new) task switched off is completed (for a
// recurring one its first open occurrence), a completed task switched on is reopened.
class SaveTaskUseCase
{
public:
    struct Dependencies
    {
        ObjectCommandDependencies commands;
        FileImportDependencies files; // storage and digest for the new files
    };
    struct Result
    {
        QVTask task; // as stored, with its row id
        bool completed = false; // the save completed the task or one occurrence
    };

    SaveTaskUseCase(Dependencies services, SaveTaskRequest request);

    // May outlive the use case: every input is copied into the running save.
    QCoro::Task<Result> call() const;

    const SaveTaskRequest &request() const { return m_request; }

private:
    Dependencies m_services;
    SaveTaskRequest m_request;
};
