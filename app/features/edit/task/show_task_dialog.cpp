/*
 * Collects the editor's inputs step by step in one coroutine, then builds the editor and hands it
 * to a modal panel. The task is read first, because the choice of project and contexts and the
 * query for stored attachments depend on it. Handed-over files are measured on a worker thread and
 * sorted by kind, while stored attachments are turned into display rows from their metadata and
 * the attachment store. Widgets are held through QPointer across the awaits, since they may be
 * destroyed while the coroutine is suspended.
 */
#include "features/edit/task/show_task_dialog.h"

#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/md_button_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "features/edit/context/context_editor_helper.h"
#include "features/edit/task/edit_task_bloc.h"
#include "features/edit/task/edit_task_screen.h"
#include "features/shared/files/audio_file_helper.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

namespace {

// Project used when neither the options nor the edited task name one.
const QString oneStepActionsUuid = QStringLiteral("1_step_actions");

// The local file a handed-over path names: a `file:` URL (or a plain absolute path) of a regular
// readable file; none for any other address.
std::optional<QString> localPathOf(const QString &path)
{
    const QUrl url(path);
    QString local;
    if (url.isLocalFile())
        local = url.toLocalFile();
    else if (url.scheme().isEmpty() && QFileInfo(path).isAbsolute())
        local = path;
    else
        return std::nullopt;
    return local;
}

struct HandedOver
{
    QList<PlatformFileData> files;
    QList<PlatformFileData> audio;
    QList<PlatformFileData> images;
    QList<PlatformFileData> videos;
    QStringList leftOut; // what could not be taken, by name
};

// Runs off the UI thread: reads each file's size from the file system.
HandedOver measureHandedOver(const QList<SharedAttachment> &attachments)
{
    HandedOver result;
    for (const SharedAttachment &attachment : attachments) {
        const std::optional<QString> path = localPathOf(attachment.path);
        const QFileInfo info(path.value_or(QString()));
        // An unresolved path is tested first; the empty QFileInfo built for it only keeps the line
        // above valid.
        if (!path || !info.isFile() || !info.isReadable()) {
            // The user is told the last path segment, or the whole address when that segment is
            // empty, as with a trailing slash.
            const QString name = QUrl(attachment.path).fileName();
            result.leftOut.append(name.isEmpty() ? attachment.path : name);
            continue;
        }
        PlatformFileData file { .fileName = info.fileName(), .path = *path, .fileSize = info.size() };
        // The list is chosen by the type the caller declared; the file's extension or content is
        // not looked at.
        switch (attachment.type) {
        case SharedAttachmentType::file:
            result.files.append(file);
            break;
        case SharedAttachmentType::audio:
            result.audio.append(file);
            break;
        case SharedAttachmentType::image:
            result.images.append(file);
            break;
        case SharedAttachmentType::video:
            result.videos.append(file);
            break;
        }
    }
    return result;
}

// The metadata keys of a stored attachment, each only when present (synced metadata may lack any).
struct MetaData
{
    QString fileName;
    std::optional<QString> originalFileName;
    qint64 fileSize = 0;
};

MetaData metaDataOf(const QVResource &resource)
{
    const QVFileResource file(resource);
    MetaData meta;
    // Each key has its own try block, so one missing key leaves its default and the others are
    // still read.
    try {
        meta.fileName = file.fileName();
    } catch (const ResourceMetaDataException &) { }
    try {
        meta.originalFileName = file.originalFileName();
    } catch (const ResourceMetaDataException &) { }
    try {
        meta.fileSize = file.fileSize();
    } catch (const ResourceMetaDataException &) { }
    // The shown name falls back to the original name; it stays empty only if that is missing or
    // empty too.
    if (meta.fileName.isEmpty() && meta.originalFileName)
        meta.fileName = *meta.originalFileName;
    return meta;
}

// The store's path of a stored name; none when the name is missing or refused by the store.
QCoro::Task<std::optional<QString>> storedPathOf(std::shared_ptr<FileStorage> storage,
                                                 std::optional<QString> name)
{
    // The storage pointer is taken by value, so the coroutine keeps the store alive while it is
    // suspended below.
    if (!storage || !name || name->isEmpty())
        co_return std::nullopt;
    try {
        co_return co_await storage->getFilePath(*name);
    } catch (const std::exception &) {
        co_return std::nullopt; // an unsafe stored name counts as a missing file
    }
}

// Appends one display row per stored attachment to the lists in inputs. Both references must stay
// valid until this completes, which holds because showTaskDialog awaits it with objects from its
// own frame.
QCoro::Task<> readExisting(TaskDialogDependencies &services, qint64 taskId, EditTaskInputs &inputs)
{
    ResourceRepository &resources = services.editor.commands.transactions->repositories().resources();
    const std::shared_ptr<FileStorage> storage = services.editor.files.storage;
    const QList<QVResource> audio =
        co_await resources.getResourcesByParent(taskId, QVObjectType::task, QVResourceType::audio);
    const QList<QVResource> files =
        co_await resources.getResourcesByParent(taskId, QVObjectType::task, QVResourceType::file);
    const QList<QVResource> images =
        co_await resources.getResourcesByParent(taskId, QVObjectType::task, QVResourceType::image);
    const QList<QVResource> videos =
        co_await resources.getResourcesByParent(taskId, QVObjectType::task, QVResourceType::video);
    for (const QVResource &resource : audio) {
        const MetaData meta = metaDataOf(resource);
        int seconds = 0;
        // The store is asked for originalFileName, while fileName serves as the shown name. A note
        // whose file cannot be located or measured still gets a row, with 0 seconds.
        if (const std::optional<QString> path = co_await storedPathOf(storage, meta.originalFileName)) {
            const std::optional<AudioFileHelper::Duration> duration = co_await AudioFileHelper::getDuration(
                PlatformFileData { .fileName = meta.fileName, .path = *path });
            // The count is divided as an integer, so 61999 becomes 61 and a part below 1000 is
            // dropped.
            if (duration)
                seconds = static_cast<int>(duration->count() / 1000);
        }
        inputs.existingAudioNotes.append({ resource, AudioNoteDisplayData { meta.fileName, seconds } });
    }
    for (const QVResource &resource : files) {
        const MetaData meta = metaDataOf(resource);
        inputs.existingFiles.append({ resource, FileDisplayData { meta.fileName, meta.fileSize } });
    }
    // Images and videos build the same row type, so one loop serves both; each pair holds the
    // source list and the list in inputs that receives its rows.
    for (const auto &[kind, target] :
         { std::pair { &images, &inputs.existingImages }, std::pair { &videos, &inputs.existingVideos } }) {
        for (const QVResource &resource : *kind) {
            const MetaData meta = metaDataOf(resource);
            // The path stays none when the store cannot supply it, and the row is kept anyway.
            PlatformFileData file { .fileName = meta.fileName,
                                    .originalFileName = meta.originalFileName,
                                    .path = co_await storedPathOf(storage, meta.originalFileName),
                                    .fileSize = meta.fileSize };
            target->append({ resource, file });
        }
    }
}

QCoro::Task<> tellLeftOut(QPointer<QWidget> anchor, QStringList names)
{
    if (!anchor || names.isEmpty())
        co_return;
    co_await showErrorDialog(anchor, names.join(QStringLiteral("\n")),
                             translate(QStringLiteral("error_title")),
                             { MDButtonInfo { translate(QStringLiteral("ok_thanks")), true, [] {} } });
}

} // namespace

std::optional<QDateTime> taskDialogEndDate(const std::optional<QDateTime> &endDate,
                                           const QDateTime &defaultEndTime)
{
    if (!endDate)
        return std::nullopt;
    const QTime time = defaultEndTime.time();
    // The day comes from endDate and the clock time from the default, with seconds cleared: the
    // 10th at 08:15 with a default of 18:30:45 gives the 10th at 18:30:00.
    return QDateTime(endDate->date(), QTime(time.hour(), time.minute(), 0));
}

std::optional<QDateTime> taskDialogSelectedDay(const std::optional<QDateTime> &selectedDate)
{
    if (!selectedDate)
        return std::nullopt;
    return QDateTime(selectedDate->date(), QTime(0, 0));
}

QCoro::Task<> showTaskDialog(QWidget *context, TaskDialogDependencies services, ShowTaskDialogOptions options)
{
    QPointer<QWidget> anchor(context);
    Repositories &repositories = services.editor.commands.transactions->repositories();

    EditTaskInputs inputs;
    // An absent or empty uuid leaves inputs.task unset, and the steps below then follow their
    // new-task branches.
    if (options.editTaskUuid && !options.editTaskUuid->isEmpty())
        inputs.task = co_await repositories.tasks().getTask(*options.editTaskUuid);

    // A project in the options wins over the edited task's own parent, and the fallback applies
    // when both are absent.
    QString projectUuid = oneStepActionsUuid;
    if (options.projectUuid)
        projectUuid = *options.projectUuid;
    else if (inputs.task && inputs.task->parentUuid)
        projectUuid = *inputs.task->parentUuid;
    inputs.project = co_await repositories.projects().getProject(projectUuid);

    QStringList contextUuids;
    // The task's own contexts win: options.contextUuid has no effect once a task was found.
    if (inputs.task)
        contextUuids = inputs.task->contextUuids;
    else if (options.contextUuid)
        contextUuids = { *options.contextUuid };

    const QDateTime defaultEndTime = co_await services.editor.settings->value(AppSettingKeys::defaultEndTime);

    if (inputs.task) {
        // In memory only: the stored task keeps its texts until the user saves.
        if (options.title)
            inputs.task->title = *options.title;
        if (options.memo)
            inputs.task->memo = *options.memo;
    }

    HandedOver handedOver;
    // The wait for a worker thread is skipped when nothing was handed over; the four lists are
    // then empty.
    if (!options.attachments.isEmpty())
        handedOver = co_await QtConcurrent::run(measureHandedOver, options.attachments);
    inputs.initialFiles = handedOver.files;
    inputs.initialAudioNotes = handedOver.audio;
    inputs.initialImages = handedOver.images;
    inputs.initialVideos = handedOver.videos;

    // Attachments are looked up by the task's row id, so a task without one has none to read.
    if (inputs.task && inputs.task->internalId)
        co_await readExisting(services, *inputs.task->internalId, inputs);

    inputs.contextItems =
        co_await ContextEditorHelper(services.editor.commands.transactions).toContextItemList(contextUuids);

    inputs.endDate = taskDialogEndDate(options.endDate, defaultEndTime);
    inputs.openedDayDate = taskDialogSelectedDay(options.selectedDate);
    inputs.isFavorite = options.isFavorite;
    inputs.title = options.title;
    inputs.memo = options.memo;
    inputs.showMemo = options.showMemo;
    inputs.showResources = options.showResources;
    // The reads above may outlast the widget that asked for the editor; stopping here means no
    // editor is created for it.
    if (!anchor)
        co_return;

    // Built in one event-loop turn and shown (laid out and painted) in the next, so that neither
    // holds the UI thread for a whole frame.
    auto *editor = new EditTaskScreen(services, inputs);
    // The editor is gone by the time its save finds the task changed elsewhere: the window tells it.
    QWidget *window = anchor->window();
    // Using the window as the connection's context drops the connection when the window is
    // destroyed, so the captured raw pointer is never used after that.
    QObject::connect(editor->bloc(), &EditTaskBloc::saveRefused, window, [window] {
        AppErrorZone::runDetached(showErrorDialog(window,
                                                  translate(QStringLiteral("edited_task_changed_error")),
                                                  translate(QStringLiteral("save_error_title"))));
    });
    // The editor has no parent yet, so until the panel takes it this function must delete it if
    // the anchor disappears during the wait.
    QPointer<QWidget> screen(editor);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!anchor) {
        delete screen;
        co_return;
    }
    if (!screen)
        co_return;
    // The panel's own future ends when it closes; the caller only waits until it is shown.
    AppErrorZone::runDetached([](QCoro::Task<QVariant> shown) -> QCoro::Task<> {
        // The task arrives as a parameter and so lives in this coroutine's frame; a capture would
        // be destroyed with the temporary lambda while the panel is still open.
        co_await std::move(shown);
    }(showPlatformModalBottomSheet(anchor, [screen](QWidget *) -> QWidget * { return screen; })));
    // Started after the panel, and detached so that the caller does not wait for the user to
    // dismiss the message. An empty list shows nothing.
    AppErrorZone::runDetached(tellLeftOut(anchor, handedOver.leftOut));
}
