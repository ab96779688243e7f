/*
 * Holds a task edit from its first state to its save. An event reaches its `handle` overload
 * through onEvent; the handlers here typically copy the state, change one part and publish it with
 * emitState. The rule and dates live in working members and enter the state through
 * withWorkingDates. Saving collects the state, the working rule and the attachment books into one
 * request. `m_saveRequested`, `m_saveDone` and `m_released` together decide whether release or the
 * end of the save disposes of the holder.
 */
#include "features/edit/task/edit_task_bloc.h"

#include "core/common/platform/fold_helper.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/repository/database_exception.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/reminder_title_formatter.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/sound/sound_effect.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/edit/context/context_editor_helper.h"
#include "features/edit/context/context_events_handler.h"
#include "features/edit/domain/convert_repetition_use_case.h"
#include "features/edit/task/pending_task_saves.h"
#include "features/lists/common/get_context_list_use_case.h"

#include <QtCore/QPointer>

namespace {

// A rule can be displayed only with both dates; if one of the three is missing, the result is
// none.
std::optional<RepetitionSettings> settingsOf(const std::optional<Repetition> &rule,
                                             const std::optional<QDateTime> &start,
                                             const std::optional<QDateTime> &end,
                                             const DeviceSettings &device)
{
    if (!rule || !start || !end)
        return std::nullopt;
    return ConvertRepetitionUseCase(*rule, *start, *end, device).exec();
}

std::optional<QDateTime> dayOf(const std::optional<QDateTime> &date)
{
    return date ? std::optional(DateTimeExt::startOfDay(*date)) : std::nullopt;
}

// Handed-over files come before stored ones in the book. A handed-over entry has a file but no
// resource yet, a stored entry has a resource and an empty file.
template<typename Display>
void fillBook(TaskAttachmentBook<Display> &book, const QList<PlatformFileData> &handedOver,
              const QList<std::pair<QVResource, Display>> &stored,
              Display (*newRow)(const PlatformFileData &))
{
    for (const PlatformFileData &file : handedOver)
        book.append({ AttachmentSource::handedOver, file, std::nullopt, newRow(file) });
    for (const auto &[resource, display] : stored)
        book.append({ AttachmentSource::stored, {}, resource, display });
}

// An unknown size becomes 0.
FileDisplayData fileRow(const PlatformFileData &file)
{
    return { file.fileName, file.fileSize.value_or(0) };
}

AudioNoteDisplayData audioRow(const PlatformFileData &file)
{
    return { file.fileName, 0 };
}

PlatformFileData mediaRow(const PlatformFileData &file)
{
    return file;
}

SelectionListItem projectRow(const QVProject &project)
{
    SelectionListItem item;
    item.uuid = project.uuid;
    item.title = project.title;
    item.icon = IconHelper::projectIconBy(int(project.iconId));
    item.isSelectable = true;
    return item;
}

EditTaskState initState(const EditTaskInputs &inputs, const DeviceSettings &device)
{
    const std::optional<QVTask> &task = inputs.task;
    EditTaskState state;
    if (task)
        state.repetitionSettings = settingsOf(task->repetition, task->startDate, task->endDate, device);
    if (inputs.project)
        state.parentProject = projectRow(*inputs.project);
    // For an existing task its own title and memo count even when empty; the inputs fill these
    // fields only for a new task.
    state.title = task ? task->title : inputs.title.value_or(QString());
    state.memo = task ? task->memo.value_or(QString()) : inputs.memo.value_or(QString());
    state.isFavorite = task ? task->isFavorite : inputs.isFavorite;
    state.isActive = !task || task->state == QVObjectState::active;
    state.startDate = task ? task->startDate : std::nullopt;
    state.endDate = task && task->endDate ? task->endDate : inputs.endDate;
    // The precedence is the reverse of the line above: the input date wins over the stored one. A
    // task stored with 3 May and opened with an input of 10 May gets 3 May as its end date but the
    // start of 10 May as its checklist day.
    state.checklistDate = inputs.endDate ? dayOf(inputs.endDate) : dayOf(task ? task->endDate : std::nullopt);
    state.openedDayDate = inputs.openedDayDate;
    state.showMemo = inputs.showMemo;
    state.showResources = inputs.showResources;
    state.contextDataList = inputs.contextItems;
    return state;
}

} // namespace

// The base is initialised before the members, so initState reads the device settings before
// `services` is moved away.
EditTaskBloc::EditTaskBloc(EditTaskDependencies services, EditTaskInputs inputs, QObject *parent)
    : Bloc(initState(inputs, *services.deviceSettings), parent)
    , m_services(std::move(services))
    , m_editedTask(inputs.task)
    , m_endDateInput(inputs.endDate)
{
    if (m_editedTask) {
        m_workingRepetition = m_editedTask->repetition;
        m_workingStartDate = m_editedTask->startDate;
        m_workingEndDate = m_editedTask->endDate;
    }
    // The same fallback as in initState, so that the working end date and the displayed one agree
    // from the start.
    if (!m_workingEndDate)
        m_workingEndDate = inputs.endDate;
    fillBook(m_files, inputs.initialFiles, inputs.existingFiles, fileRow);
    fillBook(m_audioNotes, inputs.initialAudioNotes, inputs.existingAudioNotes, audioRow);
    fillBook(m_images, inputs.initialImages, inputs.existingImages, mediaRow);
    fillBook(m_videos, inputs.initialVideos, inputs.existingVideos, mediaRow);
    // The base received its state before the books were filled, so the attachment rows are added
    // in this second emission.
    Bloc::emit(withAttachmentRows(state()));
}

EditTaskBloc::~EditTaskBloc() = default;

void EditTaskBloc::emitState(EditTaskState next)
{
    if (next == state())
        return;
    emit(std::move(next));
}

EditTaskState EditTaskBloc::withAttachmentRows(EditTaskState next) const
{
    next.attachedFiles = m_files.displays();
    next.attachedAudioNotes = m_audioNotes.displays();
    next.attachedImageFiles = m_images.displays();
    next.attachedVideoFiles = m_videos.displays();
    return next;
}

std::optional<RepetitionSettings> EditTaskBloc::repetitionSettingsOf() const
{
    return settingsOf(m_workingRepetition, m_workingStartDate, m_workingEndDate, *m_services.deviceSettings);
}

// Call this after changing the working members. The display record is derived again each time
// because it depends on the rule and both dates.
EditTaskState EditTaskBloc::withWorkingDates() const
{
    EditTaskState next = state();
    next.startDate = m_workingStartDate;
    next.endDate = m_workingEndDate;
    next.repetitionSettings = repetitionSettingsOf();
    return next;
}

QCoro::Task<> EditTaskBloc::onEvent(EditTaskEvent event)
{
    // The event lives in this coroutine's frame until the awaited handler ends, so its value can
    // be moved out.
    co_await std::visit([this](auto &value) { return handle(std::move(value)); }, event);
}

// The flag is set before the event is queued, so a release that arrives before the handler runs
// already keeps the holder alive.
void EditTaskBloc::requestSave()
{
    m_saveRequested = true;
    // A repeated request keeps the existing count. After a finished save none is made, since the
    // handler would return at once and nothing would reset it.
    if (!m_saveDone && !m_requestedSave)
        m_requestedSave = std::make_unique<PendingTaskSaves::Pending>();
    add(ETSaveEvent {});
}

// Repeated calls do nothing. With a save still outstanding the disposal is left to the end of that
// save; otherwise it happens here.
void EditTaskBloc::release()
{
    if (m_released)
        return;
    m_released = true;
    if (m_saveRequested && !m_saveDone)
        return;
    // After a finished save the recordings are left alone, because they were part of the request
    // as its temporary files.
    if (!m_saveRequested && !m_recordings.isEmpty()) {
        // Closed unsaved: the notes recorded here go with the editor.
        auto removal = removeTemporaryFiles(m_recordings);
        Q_UNUSED(removal);
    }
    dispose();
}

// Clearing `m_saveTask` lets the next save event past the guard in its handler. Clearing
// `m_saveRequested` makes a later release treat the edit as unsaved, and dropping the count stops
// quitting from waiting.
void EditTaskBloc::keepAfterFailedSave()
{
    m_saveTask.reset();
    m_saveRequested = false;
    m_requestedSave.reset();
    if (!m_released) {
        Q_EMIT saveEnded(true);
        return;
    }
    // The editor went while the save ran (a back request): nothing holds the edit any more.
    if (!m_recordings.isEmpty()) {
        auto removal = removeTemporaryFiles(m_recordings);
        Q_UNUSED(removal);
    }
    dispose();
}

// Callers start this without awaiting it and then dispose of the holder. It therefore takes the
// list by value, copies the storage pointer before the first await and uses no member afterwards.
// A file that fails is logged and the loop goes on.
QCoro::Task<> EditTaskBloc::removeTemporaryFiles(QList<PlatformFileData> files)
{
    const std::shared_ptr<FileStorage> storage = m_services.files.storage;
    if (!storage)
        co_return;
    for (const PlatformFileData &file : std::as_const(files)) {
        try {
            co_await storage->removeFromStorage(file);
        } catch (const std::exception &error) {
            qWarning("A recorded note could not be removed: %s", error.what());
        }
    }
}

// --- plain fields ---

QCoro::Task<> EditTaskBloc::handle(ETTitleChangedEvent event)
{
    EditTaskState next = state();
    next.title = std::move(event.title);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETMemoChangedEvent event)
{
    EditTaskState next = state();
    next.memo = std::move(event.memo);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETParentChangedEvent event)
{
    EditTaskState next = state();
    next.parentProject = std::move(event.item);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETFavoriteChangedEvent event)
{
    EditTaskState next = state();
    next.isFavorite = event.isFavorite;
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETStatusChangedEvent event)
{
    EditTaskState next = state();
    next.isActive = event.isActive;
    emitState(std::move(next));
    co_return;
}

// --- dates ---

QCoro::Task<> EditTaskBloc::handle(ETStartDateChangedEvent event)
{
    // With one date missing there is nothing to check the other against, so it is simply stored.
    // Clearing the start also empties the displayed repetition, but the working rule stays, and
    // the display returns once both dates are set again.
    if (!event.date || !m_workingEndDate)
        m_workingStartDate = event.date;
    else
        validateDates(event.date, std::nullopt);
    emitState(withWorkingDates());
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETEndDateChangedEvent event)
{
    if (!event.date || !m_workingStartDate) {
        m_workingEndDate = event.date;
    } else {
        // Moving the end can also affect a weekday rule, which is why only this handler makes the
        // second call. It follows the validation so that it sees the adjusted dates.
        validateDates(std::nullopt, event.date);
        handleWeekdayRepetitionIfNeeded();
    }
    emitState(withWorkingDates());
    co_return;
}

// --- contexts ---

QCoro::Task<> EditTaskBloc::handle(ETContextsChangedEvent event)
{
    EditTaskState next = state();
    next.contextDataList = ContextEventsHandler().onContextsChanged(next.contextDataList, event.items);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETContextRemovedEvent event)
{
    EditTaskState next = state();
    next.contextDataList = ContextEventsHandler().onContextRemoved(next.contextDataList, event.item);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETPriorityContextAddedEvent event)
{
    EditTaskState next = state();
    next.contextDataList = ContextEventsHandler().onPriorityContextAdded(next.contextDataList, event.item);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETPriorityContextRemovedEvent)
{
    EditTaskState next = state();
    next.contextDataList = ContextEventsHandler().onPriorityContextRemoved(next.contextDataList);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETColorContextAddedEvent event)
{
    EditTaskState next = state();
    next.contextDataList = ContextEventsHandler().onColorContextAdded(next.contextDataList, event.item);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETColorContextRemovedEvent)
{
    EditTaskState next = state();
    next.contextDataList = ContextEventsHandler().onColorContextRemoved(next.contextDataList);
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETInitColorContextsEvent)
{
    // The holder may be disposed of while the list is read. The state is copied only after the
    // await, so that it is the current one.
    QPointer<EditTaskBloc> self(this);
    GetContextListUseCase useCase(QStringLiteral("color"), m_services.lists);
    const std::shared_ptr<const ListInfo> list = co_await useCase.get();
    if (!self || !list)
        co_return;
    QList<SelectionListItem> rows;
    for (const ListItemRef &row : list->items) {
        SelectionListItem item;
        item.uuid = row->uuid;
        item.title = row->title;
        item.icon = IconHelper::contextIconBy(row->uuid);
        item.isSelectable = true;
        rows.append(item);
    }
    EditTaskState next = state();
    next.colorContextsList = std::move(rows);
    emitState(std::move(next));
}

// --- reminders (shown only) ---

QCoro::Task<> EditTaskBloc::handle(ETInitRemindersEvent)
{
    // Reminders are looked up by the internal id; a new task, or one without that id, leaves the
    // state as it is.
    if (!m_editedTask || !m_editedTask->internalId)
        co_return;
    QPointer<EditTaskBloc> self(this);
    const std::shared_ptr<ReminderRepository> repository = m_services.reminders;
    const QList<QVReminder> reminders =
        co_await repository->getRemindersByObject(*m_editedTask->internalId, QVObjectType::task);
    if (!self)
        co_return;
    const ReminderTitleFormatter formatter(*m_services.deviceSettings);
    EditTaskState next = state();
    // Emptied first, so that handling the event again replaces the rows instead of doubling them.
    next.startReminders.clear();
    next.endReminders.clear();
    next.customReminders.clear();
    for (const QVReminder &reminder : reminders) {
        // An offset reminder needs both its offset and its date type, a custom one its date and
        // time; incomplete ones are skipped. Offset rows with date type start go to the start list
        // and the others to the end list.
        if (reminder.type == QVReminderType::offset && reminder.dateType && reminder.offset) {
            const ReminderItemData row { formatter.formatWithOffset(*reminder.offset, *reminder.dateType,
                                                                    QVObjectType::task),
                                         int(*reminder.offset), std::nullopt };
            (*reminder.dateType == QVDateType::start ? next.startReminders : next.endReminders).append(row);
        } else if (reminder.type == QVReminderType::custom && reminder.dateTime) {
            next.customReminders.append(
                { formatter.formatWithDate(*reminder.dateTime), std::nullopt, reminder.dateTime });
        }
    }
    emitState(std::move(next));
}

// --- save ---

QCoro::Task<> EditTaskBloc::handle(ETSaveEvent)
{
    // The task object stays set after a stored or refused save, so the guard holds for good; only
    // keepAfterFailedSave clears it.
    if (m_saveTask)
        co_return; // a second save would create the task twice
    // Needed for a save that arrives as a plain event without requestSave, so that release waits
    // for it too.
    m_saveRequested = true;
    // Has to come before the state is read below, or an item still being typed would be missing
    // from the request.
    addChecklistToList();
    // A reference is enough, as the request is filled without an await or a new emission in
    // between.
    const EditTaskState &current = state();
    SaveTaskRequest request;
    request.title = current.title;
    // An empty memo is sent as none.
    request.memo = current.memo.isEmpty() ? std::nullopt : std::optional(current.memo);
    // The "no category" row leaves the parent unset, just like no row at all.
    if (current.parentProject && !current.parentProject->isNoCategory())
        request.parentUuid = current.parentProject->uuid;
    request.isFavorite = current.isFavorite;
    request.isActive = current.isActive;
    request.startDate = current.startDate;
    request.endDate = current.endDate;
    request.openedDayDate = current.openedDayDate;
    // Taken from the working member, because the state holds only the display record of the rule.
    request.repetition = m_workingRepetition;
    request.contextUuids = ContextEditorHelper::toContextUuids(current.contextDataList);
    request.task = m_editedTask;
    request.checklists = current.checklists();
    request.checklistSortOrder = current.checklistSortOrder();
    request.checklistLoaded = m_checklistLoaded;
    request.checklistDay = m_checklistDay;
    request.newFiles = m_files.newFiles();
    request.newAudioNotes = m_audioNotes.newFiles();
    request.newImages = m_images.newFiles();
    request.newVideos = m_videos.newFiles();
    // Only picked resources are linked; those that were stored with the task from the start are
    // not listed again.
    request.linkedResources = m_files.resources(AttachmentSource::picked) +
        m_audioNotes.resources(AttachmentSource::picked) + m_images.resources(AttachmentSource::picked) +
        m_videos.resources(AttachmentSource::picked);
    request.unlinkedResources =
        m_files.unlinked() + m_audioNotes.unlinked() + m_images.unlinked() + m_videos.unlinked();
    request.temporaryFiles = m_recordings;
    m_saveTask.emplace(SaveTaskUseCase::Dependencies { m_services.commands, m_services.files },
                       std::move(request));

    QPointer<EditTaskBloc> self(this);
    // These copies are made before the await because the code after the save uses them without
    // touching the holder, which may be gone by then.
    const bool isNew = !m_editedTask;
    const ObjectCommandDependencies commands = m_services.commands;
    const std::shared_ptr<AppSettings> settings = m_services.settings;
    const auto finish = [self] {
        if (!self)
            return;
        // Set before the signal, so that a release made in response does not wait for a save that
        // has already ended.
        self->m_saveDone = true;
        self->m_requestedSave.reset();
        Q_EMIT self->saveEnded(false);
        // The editor was released while the save ran and left the disposal to this point.
        if (self->m_released)
            self->dispose();
    };
    try {
        // One count per save, from the moment it was asked for (a save sent as an event counts from here).
        if (!m_requestedSave)
            m_requestedSave = std::make_unique<PendingTaskSaves::Pending>();
        // A refused save ends like a stored one but without sound or usage event, a database
        // failure keeps the edit open, and other exceptions end the save and travel on.
        co_await m_saveTask->call();
    } catch (const EditedTaskChangedException &) {
        // Nothing was written; the user learns why the edit is not there.
        if (self)
            Q_EMIT self->saveRefused();
        finish();
        co_return;
    } catch (const DatabaseException &) {
        // The save is one transaction, so nothing of it was stored. The editor keeps what was
        // typed for another save (once the disk has room, say); the user is told why.
        AppErrorZone::report(std::current_exception());
        // Used instead of finish, so `m_saveDone` stays false and another save can be requested.
        if (self)
            self->keepAfterFailedSave();
        co_return;
    } catch (...) {
        // Comes before the rethrow, so that the count is dropped and a released holder is disposed
        // of even on an unexpected error.
        finish();
        throw;
    }
    // Reached only when the save was stored, so a failed creation is not counted.
    if (isNew)
        commands.usageEvent(AnalyticsEventType::taskCreation);
    // The sound is started but not awaited, so it does not delay the end of the save.
    auto sound = SoundEffect::play(settings,
                                   isNew ? QStringLiteral("assets/sounds/create.wav")
                                         : QStringLiteral("assets/sounds/edit.wav"));
    Q_UNUSED(sound);
    FoldHelper().setNeedsRestartApp(true);
    // Comes last because it may dispose of the holder.
    finish();
}
