/*
 * Turns the task card's events into use case calls and publishes the outcome as new states.
 * onEvent picks a handler by the event's type; the handler runs its command and then, where the
 * card needs it, emits a changed copy of the state, reads the task again or broadcasts the change.
 * Broadcasts reach the listener set up in the constructor, which filters them through concerns and
 * queues one read request. m_taskInfo, the result of the last finished read, supplies the task's
 * uuid to the handlers, with m_taskUuid standing in before that.
 */
#include "features/task_view/presentation/bloc/task_view_bloc.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/change_object_date_use_case.h"
#include "core/domain/usecases/objects/change_parent_usecase.h"
#include "core/domain/usecases/objects/delete_object_usecase.h"
#include "core/domain/usecases/objects/set_object_status_use_case.h"
#include "core/domain/usecases/objects/skip_repetitions_use_case.h"
#include "core/domain/usecases/objects/toggle_checklist_usecase.h"
#include "core/domain/usecases/objects/toggle_favorite_usecase.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/domain/usecases/objects/toggle_repetition_skipped_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/resource_helper.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/file_dropped_sound_usecase.h"
#include "features/shared/file_drop/file_categorizer_mixin.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/shared/files/delete_resource_usecase.h"
#include "features/shared/files/save_file_locally_use_case.h"
#include "features/task_view/domain/create_calendar_event_use_case.h"
#include "features/task_view/domain/detach_resource_usecase.h"
#include "features/task_view/domain/get_task_info_use_case.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <type_traits>

// Construction only starts listening. The first read needs a TaskViewRequestDataEvent from outside
// or a broadcast that concerns this task.
TaskViewBloc::TaskViewBloc(TaskViewDependencies services, std::optional<QDateTime> date, QString taskUuid,
                           QObject *parent)
    : Bloc(TaskViewState {}, parent)
    , m_services(std::move(services))
    , m_date(std::move(date))
    , m_taskUuid(std::move(taskUuid))
{
    // The changes of one turn of the event loop lead to one read, however fast a read ends.
    m_listening = m_services.commands.changes->listen(this, [this](const DataChange &change) {
        if (!concerns(change) || m_changeReadPending)
            return;
        // Stays set until the timer fires, so five relevant changes in one turn start one timer.
        // isBusy reports it too, which covers the gap before the request reaches the queue.
        m_changeReadPending = true;
        QTimer::singleShot(0, this, [this] {
            m_changeReadPending = false;
            requestData();
        });
    });
}

// Defined here rather than in the header because m_getTaskInfo is a unique_ptr to a type that is
// only declared there; destroying it needs the full type.
TaskViewBloc::~TaskViewBloc()
{
    // Harmless after an explicit close(): disconnecting a connection that is already gone does
    // nothing.
    close();
}

void TaskViewBloc::close()
{
    QObject::disconnect(m_listening);
    Bloc::close();
}

// Timings are passed over, a task change counts if it names this task or carries no uuid list, and
// another kind counts at once. For card t1, a change of timings and task t2 gives false, while a
// change of a resource gives true. A change without kinds gives false.
bool TaskViewBloc::concerns(const DataChange &change) const
{
    // Timings show in the card's own time section; writes of other tasks alone change nothing here.
    const QString uuid = m_taskInfo ? m_taskInfo->uuid : m_taskUuid;
    for (const QVObjectType kind : change.kinds()) {
        if (kind == QVObjectType::timing)
            continue;
        if (kind != QVObjectType::task)
            return true;
        // No set means the change does not say which tasks it touched, so this one has to be
        // assumed among them.
        const std::optional<QSet<QString>> tasks = change.uuids(kind);
        if (!tasks || tasks->contains(uuid))
            return true;
    }
    return false;
}

void TaskViewBloc::requestData()
{
    // A read already waiting in the queue will see this change too.
    for (const TaskViewEvent &queued : queuedEvents())
        if (std::holds_alternative<TaskViewRequestDataEvent>(queued))
            return;
    add(TaskViewRequestDataEvent {});
}

// Built on first use and kept for later reads. It is bound to the uuid and date given to the
// constructor, which this class does not change afterwards.
const GetTaskInfoUseCase &TaskViewBloc::getTaskInfo()
{
    if (!m_getTaskInfo)
        m_getTaskInfo = std::make_unique<GetTaskInfoUseCase>(m_services, m_taskUuid, m_date);
    return *m_getTaskInfo;
}

// Names just this task, so that listeners filtering by uuid, as concerns does, can ignore it when
// they show another one.
void TaskViewBloc::broadcastTask()
{
    m_services.commands.changes->notify(
        DataChange(QVObjectType::task, m_taskInfo ? m_taskInfo->uuid : m_taskUuid));
}

QCoro::Task<> TaskViewBloc::onEvent(TaskViewEvent event)
{
    // Every handler below runs after the first read: no control exists before it.
    const QString uuid = m_taskInfo ? m_taskInfo->uuid : m_taskUuid;
    // The lambda object lives until this whole co_await expression ends, and uuid and event sit in
    // this coroutine's frame. The captures and e therefore stay valid while a handler is
    // suspended; storing the task and awaiting it in a later statement would leave the captures
    // dangling.
    co_await std::visit(
        [this, &uuid](auto &&e) -> QCoro::Task<> {
            using E = std::decay_t<decltype(e)>;
            const ObjectCommandDependencies &commands = m_services.commands;
            if constexpr (std::is_same_v<E, TaskViewRequestDataEvent>) {
                co_await readData();
            } else if constexpr (std::is_same_v<E, TaskViewDeleteEvent>) {
                co_await DeleteObjectUsecase(commands, e.uuid, QVObjectType::task).exec();
                co_await SoundEffect::play(m_services.settings, QStringLiteral("assets/sounds/delete.wav"));
            } else if constexpr (std::is_same_v<E, TaskViewToggleCompletionEvent>) {
                co_await toggleCompletion(e);
            } else if constexpr (std::is_same_v<E, TaskViewToggleFavoriteEvent>) {
                co_await ToggleFavoriteUsecase(commands, e.uuid, QVObjectType::task).exec();
                // The state is copied after the command, not before, so that anything emitted
                // during the wait is kept. The event already carries the new value, so no read is
                // needed.
                TaskViewState next = state();
                next.isFavorite = e.isFavorite;
                emit(std::move(next));
            } else if constexpr (std::is_same_v<E, TaskViewToggleChecklistEvent>) {
                co_await ToggleChecklistUsecase(commands, e.uuid).exec();
                co_await readAgain();
            } else if constexpr (std::is_same_v<E, TaskViewParentChangedEvent>) {
                co_await ChangeParentUsecase(commands, e.uuid, QVObjectType::task, e.selectionItem.uuid)
                    .exec();
                co_await readAgain();
            } else if constexpr (std::is_same_v<E, TaskViewDateTimeChangedEvent>) {
                co_await changeDate(e);
            } else if constexpr (std::is_same_v<E, TaskViewSkipRepetitionEvent>) {
                // Applies to the occurrence the card was opened for, which is why the event has no
                // payload.
                co_await ToggleRepetitionSkippedUseCase(commands, uuid, false, m_date).exec();
                co_await readAgain();
            } else if constexpr (std::is_same_v<E, TaskViewSkipOverdueRepetitionsEvent>) {
                QDateTime now = Clock::now();
                // Cuts the time to whole seconds: 12:30:45.678 becomes 12:30:45.000.
                now = now.addMSecs(-now.time().msec());
                co_await SkipRepetitionsUseCase(commands, uuid, now, true).exec();
                // readAgain carries the flags over from the old state, so the overdue mark has to
                // be cleared explicitly.
                co_await readAgain(true);
            } else if constexpr (std::is_same_v<E, TaskViewExportToCalendarEvent>) {
                co_await CreateCalendarEventUseCase(m_services, uuid).exec();
            } else if constexpr (std::is_same_v<E, TaskViewArchiveTaskEvent>) {
                co_await setStatus(QVObjectStatus::archived);
            } else if constexpr (std::is_same_v<E, TaskViewCancelTaskEvent>) {
                co_await setStatus(QVObjectStatus::cancelled);
            } else if constexpr (std::is_same_v<E, TaskViewActivateTaskEvent>) {
                co_await activate();
            } else if constexpr (std::is_same_v<E, TaskViewAttachFilesEvent>) {
                co_await attach(e.files, AttachedFileType::file);
            } else if constexpr (std::is_same_v<E, TaskViewAttachAudioNoteEvent>) {
                // A note is a single file and goes through the shared path as a list of one.
                co_await attach({ e.fileData }, AttachedFileType::audio);
            } else if constexpr (std::is_same_v<E, TaskViewAttachImagesEvent>) {
                co_await attach(e.files, AttachedFileType::image);
            } else if constexpr (std::is_same_v<E, TaskViewAttachVideosEvent>) {
                co_await attach(e.files, AttachedFileType::video);
            } else if constexpr (std::is_same_v<E, TaskViewDetachResourceEvent>) {
                co_await DetachResourceUsecase(m_services.transactions, uuid, e.resource).exec();
                // There is no direct read here: the broadcast comes back through the listener,
                // which asks for one.
                broadcastTask();
            } else if constexpr (std::is_same_v<E, TaskViewDeleteResourceEvent>) {
                DeleteResourceUsecase command(
                    { m_services.storage, m_services.transactions, m_services.commands.changes });
                command.rfContainer = e.rfContainer;
                co_await command.exec();
                broadcastTask();
            } else if constexpr (std::is_same_v<E, TaskViewSaveFileEvent>) {
                // Leaves the task's data alone, so neither a read nor a broadcast follows.
                co_await SaveFileLocallyUseCase(m_services.storage).call(e.originalFileName, e.newFilePath);
            } else if constexpr (std::is_base_of_v<TaskViewResourceChange, E>) {
                // The four picker events share this branch. Passing e by value copies just the
                // base part with its two lists; the handler does not need to know which picker it
                // was.
                co_await changeResources(e);
            } else if constexpr (std::is_same_v<E, TaskViewToggleFileDragOverEvent>) {
                TaskViewState next = state();
                next.isFileDragOver = e.isFileDragOver;
                emit(std::move(next));
            } else if constexpr (std::is_same_v<E, TaskViewHandleDroppedFilesEvent>) {
                co_await handleDroppedFiles(e.files);
            }
        },
        event);
}

QCoro::Task<> TaskViewBloc::readData()
{
    // A newer request waits behind this one and reads the same data later.
    for (const TaskViewEvent &queued : queuedEvents())
        if (std::holds_alternative<TaskViewRequestDataEvent>(queued))
            co_return;
    // Counted when the read starts, and not at all when the loop above gave way to a newer
    // request. readAgain counts after its read instead.
    ++m_readCount;
    // The holder can be destroyed while the read is suspended. The QPointer lives in the coroutine
    // frame and turns null then, so it must be tested before a member is touched.
    QPointer<TaskViewBloc> self(this);
    auto info = std::make_shared<const TaskInfo>(co_await getTaskInfo().call());
    if (!self || isClosed())
        co_return;
    m_taskInfo = info;
    // Starts from a fresh state, so fields not set below, such as isFileDragOver and
    // cancelledProjectInfo, fall back to their defaults. readAgain keeps them.
    TaskViewState next;
    next.taskInfo = info;
    next.isFavorite = info->isFavorite;
    next.isComplete = info->isCompleted;
    next.isOverdue = info->isOverdue;
    next.hasOverdueRepetitions = info->hasOverdueRepetitions;
    emit(std::move(next));
}

// Replaces only taskInfo in the state, apart from the overdue flag on request. isFavorite,
// isComplete and isOverdue keep their earlier values even if the new info differs; only readData
// takes them from the info.
QCoro::Task<> TaskViewBloc::readAgain(bool clearOverdueRepetitions)
{
    TaskViewState next = state();
    QPointer<TaskViewBloc> self(this);
    auto info = std::make_shared<const TaskInfo>(co_await getTaskInfo().call());
    if (!self || isClosed())
        co_return;
    ++m_readCount;
    m_taskInfo = info;
    next.taskInfo = info;
    if (clearOverdueRepetitions)
        next.hasOverdueRepetitions = false;
    emit(std::move(next));
}

QCoro::Task<> TaskViewBloc::toggleCompletion(TaskViewToggleCompletionEvent event)
{
    // Without a finished read the task counts as not recurring. The occurrence date is passed on
    // only for a recurring task, so a plain one is toggled as a whole.
    const bool recurring = m_taskInfo && m_taskInfo->repetitionInfo;
    const ToggleObjectCompletionUseCase command = ToggleObjectCompletionUseCase::usingUuid(
        event.isComplete, recurring, QVObjectType::task, event.uuid, recurring ? m_date : std::nullopt);
    co_await command.call(m_services.commands);
    CompletionSoundUsecase sound;
    // The sound gets the flag from before the toggle, the same value the command received.
    sound.isCompleted = event.isComplete;
    co_await sound.exec(m_services.settings);
    TaskViewState next = state();
    // Flips the value the event carried, not the one in the state: an event with isComplete false
    // leads to true.
    next.isComplete = !event.isComplete;
    emit(std::move(next));
}

QCoro::Task<> TaskViewBloc::changeDate(TaskViewDateTimeChangedEvent event)
{
    // Clearing the end clears the start first: a start without an end is no valid pair.
    if (!event.dateTime)
        co_await ChangeObjectDateUseCase(m_services.commands, m_services.settings, QVDateType::start,
                                         std::nullopt, QVObjectType::task, event.uuid, false)
            .call();
    // Runs in both cases. With a value it sets the end, and this method leaves the start alone;
    // without one it clears the end after the start.
    co_await ChangeObjectDateUseCase(m_services.commands, m_services.settings, QVDateType::end,
                                     event.dateTime, QVObjectType::task, event.uuid, false)
        .call();
    co_await readAgain();
}

// Neither reads nor emits by itself. activate follows it with readAgain, while archiving and
// cancelling stop here.
QCoro::Task<> TaskViewBloc::setStatus(QVObjectStatus status)
{
    const QString uuid = m_taskInfo ? m_taskInfo->uuid : m_taskUuid;
    co_await SetObjectStatusUseCase(m_services.commands, uuid, QVObjectType::task, status).exec();
}

// Gives the task its default status back unless its project is cancelled. In that case the status
// stays as it is, and the state names the topmost container in the unbroken cancelled chain above
// the task. With cancelled project P in cancelled folder B in active folder A, that is B. If P is
// not cancelled, the folders are not looked at.
QCoro::Task<> TaskViewBloc::activate()
{
    if (!m_taskInfo || !m_taskInfo->parentUuid)
        throw QVException(QStringLiteral("The task has no project"));
    QPointer<TaskViewBloc> self(this);
    Repositories &repositories = m_services.transactions->repositories();
    const std::optional<QVProject> project =
        co_await repositories.projects().getProject(*m_taskInfo->parentUuid);
    if (!project)
        throw QVException(QStringLiteral("The task's project is not stored"));
    std::optional<QString> blocking;
    if (project->objectStatus == QVObjectStatus::cancelled) {
        blocking = project->uuid;
        // Synced data can hold a parent loop: a uuid seen before ends the walk.
        QSet<QString> seen { project->uuid };
        std::optional<QString> parentUuid = project->parentUuid;
        while (parentUuid && !seen.contains(*parentUuid)) {
            seen.insert(*parentUuid);
            const std::optional<QVFolder> folder = co_await repositories.folders().getFolder(*parentUuid);
            if (!self)
                co_return;
            // A folder that is not stored ends the walk just like one that is not cancelled; the
            // last cancelled container found stays the answer.
            if (!folder || folder->objectStatus != QVObjectStatus::cancelled)
                break;
            blocking = folder->uuid;
            parentUuid = folder->parentUuid;
        }
    }
    // Also covers the paths that never enter the loop: getProject has suspended as well, and
    // state() below needs a living holder.
    if (!self)
        co_return;
    if (blocking) {
        TaskViewState next = state();
        // Can hold a folder's uuid despite the field's name, since the walk may have climbed past
        // the project.
        next.cancelledProjectInfo = CancelledProjectInfo { *blocking };
        emit(std::move(next));
        co_return;
    }
    co_await setStatus(QVObjectStatus::defaultStatus);
    co_await readAgain();
}

QCoro::Task<> TaskViewBloc::attach(QList<PlatformFileData> files, AttachedFileType type)
{
    SaveFilesUsecase command(m_services.imports);
    command.files = std::move(files);
    command.parentUuid = m_taskInfo ? m_taskInfo->uuid : m_taskUuid;
    command.parentType = QVObjectType::task;
    command.fileType = type;
    co_await command.exec();
    // Asked for directly, so the read does not wait for the listener's timer. The request the
    // broadcast leads to is dropped if this one is still queued by then.
    requestData();
    broadcastTask();
}

QCoro::Task<> TaskViewBloc::changeResources(TaskViewResourceChange change)
{
    // Taken before the transaction and captured by value, so the body works on its own copies and
    // does not reach into the holder.
    const QString taskUuid = m_taskInfo ? m_taskInfo->uuid : m_taskUuid;
    // One transaction: a failure leaves the links as they were.
    co_await m_services.transactions->transaction([change, taskUuid](Repositories &tx) -> QCoro::Task<> {
        // Detaching comes first, so a resource found in both lists is attached last. Containers
        // without a resource or without an internalId are skipped silently, as there is no stored
        // row to link.
        for (const ResourceFileContainer &container : change.detachedFiles)
            if (container.resource && container.resource->internalId)
                co_await ResourceHelper::detachResourceIn(tx, *container.resource->internalId,
                                                          QVObjectType::task, taskUuid, std::nullopt);
        for (const ResourceFileContainer &container : change.attachedFiles)
            if (container.resource && container.resource->internalId)
                co_await ResourceHelper::attachResourceIn(tx, *container.resource->internalId, taskUuid);
    });
    requestData();
    broadcastTask();
}

QCoro::Task<> TaskViewBloc::handleDroppedFiles(QList<PlatformFileData> files)
{
    TaskViewState next = state();
    // Cleared before anything else, so that the drag highlight goes away even for an empty drop or
    // a failing import.
    next.isFileDragOver = false;
    emit(std::move(next));
    if (files.isEmpty())
        co_return;
    // Every kind the drop carries is attached, in the order file, audio, image, video.
    const QList<FileCategorizerMixin::Category> categories = FileCategorizerMixin::categorizeFiles(files);
    const QList<AttachedFileType> order { AttachedFileType::file, AttachedFileType::audio,
                                          AttachedFileType::image, AttachedFileType::video };
    const QString taskUuid = m_taskInfo ? m_taskInfo->uuid : m_taskUuid;
    // The outer loop fixes the order whatever order the categories come in: with an image group
    // before a file group, the files are still saved first. Each group is awaited before the next,
    // and an exception ends the method, so later groups, the sound and the broadcast are then left
    // out.
    for (AttachedFileType type : order) {
        for (const FileCategorizerMixin::Category &category : categories) {
            if (category.first != type || category.second.isEmpty())
                continue;
            SaveFilesUsecase command(m_services.imports);
            command.files = category.second;
            command.parentUuid = taskUuid;
            command.parentType = QVObjectType::task;
            command.fileType = type;
            co_await command.exec();
        }
    }
    co_await FileDroppedSoundUsecase().exec(m_services.settings);
    // One notice for the whole drop: resources without naming them, and this task by uuid. The
    // card's own read follows from it through the listener.
    DataChange change(QVObjectType::resource);
    change.add(QVObjectType::task, m_taskInfo ? m_taskInfo->uuid : m_taskUuid);
    m_services.commands.changes->notify(change);
}
