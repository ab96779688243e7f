/*
 * Holds the project editor's state, reads its choices and saves the project. Field events copy the
 * state, change a part and emit the copy, while the colour contexts and reminders are read beside
 * the queue and added when they arrive. A save writes the project and, if it was made from a task,
 * removes that task in the same transaction; announcements, sound and `onSaved` follow after the
 * commit. A database error gives the editor back for another try. The holder is disposed once it
 * is released and no requested save is pending.
 */
#include "features/edit/project/edit_project_bloc.h"

#include "core/common/localization/localization.h"
#include "core/common/platform/fold_helper.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/database_exception.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/delete_object_usecase.h"
#include "core/domain/util/dates_validator.h"
#include "core/domain/util/reminder_title_formatter.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/edit/context/context_editor_helper.h"
#include "features/lists/common/list_dates_formatter.h"

namespace {

constexpr QChar parentFolderGlyph(0xE80E);
constexpr QChar colorContextGlyph(0xE802);

// A stored project supplies its own fields; the parent folder and the contexts come from the
// inputs in both cases.
EditProjectState initialState(const EditProjectBloc::Inputs &inputs)
{
    const std::optional<QVProject> &project = inputs.project;
    EditProjectState state;
    state.title = project ? project->title : QString();
    state.memo = project ? project->memo.value_or(QString()) : QString();
    if (inputs.parentFolder)
        state.parentFolder = EditProjectBloc::parentItemOf(*inputs.parentFolder);
    state.contextDataList = inputs.contextItems;
    state.isFavorite = project ? project->isFavorite : inputs.isFavorite;
    // A new project starts active; a stored one in any state other than active shows as inactive.
    state.isActive = !project || project->state == QVObjectState::active;
    state.startDate = project ? project->startDate : std::nullopt;
    // The given end date also fills in for a stored project that has none.
    state.endDate = project && project->endDate ? project->endDate : inputs.endDate;
    state.projectIcon = EditProjectBloc::projectIconOf(project ? project->iconId : 0);
    state.showMemo = inputs.showMemo;
    return state;
}

// Carries the results out of the transaction's action. It is shared, so the action and save() can
// both hold it across the waits.
struct SaveOutcome
{
    // Empty until the write has finished; save() reads it only after the transaction has
    // succeeded.
    std::optional<QVProject> project;
    bool taskDeleted = false;
};

// Takes the use cases by value, so the coroutine owns them after the lambda that called it has
// returned. An exception from either step passes through to the transaction, which covers both.
QCoro::Task<> writeConversion(Repositories &tx, SaveProjectUseCase useCase,
                              std::optional<DeleteObjectUsecase> taskDeletion,
                              std::shared_ptr<SaveOutcome> outcome)
{
    outcome->project = co_await useCase.writeIn(tx);
    if (taskDeletion)
        outcome->taskDeleted = co_await taskDeletion->removeIn(tx);
}

// With 20 icons, 0 to 19 pass while -1 and 20 do not.
bool iconInTable(qint64 iconId)
{
    return iconId >= 0 && iconId < IconHelper::allProjectIcons().size();
}

} // namespace

// The base is built first, so initialState() reads `inputs` before its parts are moved away. The
// icon flag reads m_project, which therefore has to be initialised before it.
EditProjectBloc::EditProjectBloc(ProjectEditorDependencies services, Inputs inputs, QObject *parent)
    : Bloc(initialState(inputs), parent)
    , m_services(std::move(services.objects))
    , m_reminders(std::move(services.reminders))
    , m_deviceSettings(std::move(services.deviceSettings))
    , m_project(std::move(inputs.project))
    , m_taskUuid(std::move(inputs.taskUuid))
    , m_onSaved(std::move(inputs.onSaved))
    , m_keepStoredIcon(m_project && !iconInTable(m_project->iconId))
{ }

SelectionListItem EditProjectBloc::parentItemOf(const QVFolder &folder)
{
    SelectionListItem item;
    item.uuid = folder.uuid;
    item.title = folder.title;
    item.icon = parentFolderGlyph;
    item.isSelectable = true;
    return item;
}

// An id outside the table shows the first icon, so the table must not be empty.
ProjectIconItem EditProjectBloc::projectIconOf(qint64 iconId)
{
    const QList<ProjectIconItem> &icons = IconHelper::allProjectIcons();
    // The range is checked on the 64-bit id before it is narrowed to int; a huge id cannot wrap
    // round to a valid index.
    return icons.at(iconInTable(iconId) ? int(iconId) : 0);
}

void EditProjectBloc::release()
{
    if (m_released)
        return;
    m_released = true;
    // While a requested save is pending the holder stays; finishSave() or keepAfterFailedSave()
    // disposes it later.
    if (!m_saveRequested || m_saveDone)
        dispose();
}

void EditProjectBloc::requestSave()
{
    // Set at once, not when the event is handled, so that a release() in between waits for the
    // save.
    m_saveRequested = true;
    add(EPSaveEvent {});
}

QCoro::Task<> EditProjectBloc::onEvent(EditProjectEvent event)
{
    EditProjectState next = state();
    // The two reads run beside the queue, so that what is typed meanwhile (and a save right after
    // it) is handled at once; each takes the state current when its read is done.
    if (std::holds_alternative<EPInitColorContextsEvent>(event)) {
        beside(initColorContexts());
        co_return;
    }
    if (std::holds_alternative<EPInitRemindersEvent>(event)) {
        beside(initReminders());
        co_return;
    }
    if (std::holds_alternative<EPSaveEvent>(event)) {
        co_await save();
        co_return;
    }
    if (const auto *title = std::get_if<EPTitleChangedEvent>(&event)) {
        next.title = title->title;
    } else if (const auto *parent = std::get_if<EPParentChangedEvent>(&event)) {
        // Needs no check for loops: the parent is a folder and the edited object a project.
        next.parentFolder = parent->item;
    } else if (const auto *favorite = std::get_if<EPFavoriteChangedEvent>(&event)) {
        next.isFavorite = favorite->isFavorite;
    } else if (const auto *status = std::get_if<EPStatusChangedEvent>(&event)) {
        next.isActive = status->isActive;
    } else if (const auto *memo = std::get_if<EPMemoChangedEvent>(&event)) {
        next.memo = memo->memo;
    } else if (const auto *start = std::get_if<EPStartDateChangedEvent>(&event)) {
        // Once both dates are set, a new one may shift the other, so the pair is replaced
        // together. A cleared date, or one without a counterpart, is taken as it is.
        if (start->date && next.endDate)
            std::tie(next.startDate, next.endDate) = validateDates(start->date, std::nullopt);
        else
            next.startDate = start->date;
    } else if (const auto *end = std::get_if<EPEndDateChangedEvent>(&event)) {
        if (end->date && next.startDate)
            std::tie(next.startDate, next.endDate) = validateDates(std::nullopt, end->date);
        else
            next.endDate = end->date;
    } else if (const auto *removed = std::get_if<EPContextRemovedEvent>(&event)) {
        // Here and in the context events below, the helper gets the whole list and returns the one
        // to show.
        next.contextDataList = m_contextEvents.onContextRemoved(next.contextDataList, removed->item);
    } else if (const auto *priority = std::get_if<EPPriorityContextAddedEvent>(&event)) {
        next.contextDataList = m_contextEvents.onPriorityContextAdded(next.contextDataList, priority->item);
    } else if (std::holds_alternative<EPPriorityContextRemovedEvent>(event)) {
        next.contextDataList = m_contextEvents.onPriorityContextRemoved(next.contextDataList);
    } else if (const auto *color = std::get_if<EPColorContextAddedEvent>(&event)) {
        next.contextDataList = m_contextEvents.onColorContextAdded(next.contextDataList, color->item);
    } else if (std::holds_alternative<EPColorContextRemovedEvent>(event)) {
        next.contextDataList = m_contextEvents.onColorContextRemoved(next.contextDataList);
    } else if (const auto *contexts = std::get_if<EPContextsChangedEvent>(&event)) {
        next.contextDataList = m_contextEvents.onContextsChanged(next.contextDataList, contexts->items);
    } else if (const auto *icon = std::get_if<EPIconChangedEvent>(&event)) {
        next.projectIcon = icon->item;
        // A choice by the user replaces even an unknown stored id, also when it is the first icon
        // that was on show already.
        m_keepStoredIcon = false;
    }
    emit(std::move(next));
}

void EditProjectBloc::beside(QCoro::Task<> read)
{
    // Started already; runs on by itself.
    auto watched = [](QCoro::Task<> task) -> QCoro::Task<> {
        // A failed read is logged and ends here; the editor stays usable with the rows it had. The
        // lambda captures nothing and owns the task as a parameter, so it can run on after
        // beside() returns.
        try {
            co_await std::move(task);
        } catch (const std::exception &error) {
            qWarning("The project editor could not read its choices: %s", error.what());
        }
    }(std::move(read));
    Q_UNUSED(watched);
}

// Fills the date that was not passed from the current state and lets the validator settle the
// pair. With an end of 8 May in the state and a new start of 10 May, it gets end 8 May, start 10
// May and `false`, meaning that the end is not the date just changed.
std::pair<std::optional<QDateTime>, std::optional<QDateTime>>
EditProjectBloc::validateDates(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) const
{
    const QDateTime start = startDate.value_or(state().startDate.value_or(QDateTime()));
    const QDateTime end = endDate.value_or(state().endDate.value_or(QDateTime()));
    const DatesValidationResult result = DatesValidator().validate(end, endDate.has_value(), start);
    return { result.startDate, result.endDate };
}

QCoro::Task<> EditProjectBloc::initColorContexts()
{
    QPointer<EditProjectBloc> self(this);
    // This copy keeps the runner alive during the read, even if the holder is deleted meanwhile.
    const std::shared_ptr<TransactionRunner> transactions = m_services.commands.transactions;
    if (!transactions)
        co_return;
    const QList<QVContext> contexts =
        co_await transactions->repositories().contexts().getContextsByParent(QStringLiteral("color"));
    if (!self)
        co_return;
    QList<SelectionListItem> rows;
    for (const QVContext &context : contexts) {
        SelectionListItem item;
        item.uuid = context.uuid;
        item.title = context.title;
        item.icon = colorContextGlyph;
        item.isSelectable = true;
        rows.append(item);
    }
    // Taken after the read, so that what was typed in the meantime is not overwritten.
    EditProjectState next = state();
    next.colorContextsList = rows;
    emit(std::move(next));
}

QCoro::Task<> EditProjectBloc::initReminders()
{
    // A project that has no row id yet cannot have stored reminders.
    if (!m_project || !m_project->internalId)
        co_return;
    QPointer<EditProjectBloc> self(this);
    const std::shared_ptr<ReminderRepository> reminders = m_reminders;
    const QList<QVReminder> stored =
        co_await reminders->getRemindersByObject(*m_project->internalId, QVObjectType::project);
    if (!self)
        co_return;
    EditProjectState next = state();
    // Emptied first, so that a second read replaces the rows instead of doubling them.
    next.startReminders.clear();
    next.endReminders.clear();
    next.customReminders.clear();
    const ReminderTitleFormatter titles(*m_deviceSettings);
    const ListDatesFormatter dates(*m_deviceSettings);
    for (const QVReminder &reminder : stored) {
        if (reminder.type == QVReminderType::custom) {
            // A custom reminder is shown by its date alone, so one without a date has no row.
            if (!reminder.dateTime)
                continue;
            const QVariantMap arguments { { QStringLiteral("date"),
                                            dates.formatDate(*reminder.dateTime, false) },
                                          { QStringLiteral("time"), dates.formatTime(*reminder.dateTime) } };
            next.customReminders.append(
                { .title = translate(QStringLiteral("reminder_date_format"), arguments),
                  .dateTime = reminder.dateTime });
            continue;
        }
        // A missing date type counts as the end and a missing offset as 0: an offset of 30 without
        // a type becomes a 30-minute row among the end reminders.
        const QVDateType dateType = reminder.dateType.value_or(QVDateType::end);
        const qint64 offset = reminder.offset.value_or(0);
        ReminderItemData row { .title = titles.formatWithOffset(offset, dateType, QVObjectType::project),
                               .offsetMinutes = int(offset) };
        (dateType == QVDateType::start ? next.startReminders : next.endReminders).append(row);
    }
    emit(std::move(next));
}

// Takes a snapshot of the editor; changes made after this call do not reach the running save.
SaveProjectUseCase::Values EditProjectBloc::saveValues() const
{
    const EditProjectState &current = state();
    SaveProjectUseCase::Values values;
    values.title = current.title;
    values.memo = current.memo.isEmpty() ? std::nullopt : std::optional(current.memo);
    values.parentUuid = current.parentFolder ? std::optional(current.parentFolder->uuid) : std::nullopt;
    values.isFavorite = current.isFavorite;
    values.isActive = current.isActive;
    values.startDate = current.startDate;
    values.endDate = current.endDate;
    values.contextUuids = ContextEditorHelper::toContextUuids(current.contextDataList);
    values.project = m_project;
    // Keeps an id this icon table does not know. The editor shows the first icon for it, yet
    // saving writes the stored id back unless the user has picked another.
    if (m_keepStoredIcon)
        values.iconId = m_project->iconId;
    else
        values.iconId = current.projectIcon ? current.projectIcon->index : 0;
    return values;
}

// Ends the save for good, after success as well as after an error that allows no further try. The
// signal goes out before the disposal, while the holder is still whole.
void EditProjectBloc::finishSave()
{
    m_saveDone = true;
    Q_EMIT saveEnded(false);
    if (m_released)
        dispose();
}

void EditProjectBloc::keepAfterFailedSave()
{
    // Clearing both marks undoes the start of the save: save() can run again, and a later
    // release() disposes at once. If the editor is already released, nobody is left to try again,
    // so the holder goes without a signal.
    m_saveProject.reset();
    m_saveRequested = false;
    if (m_released)
        dispose();
    else
        Q_EMIT saveEnded(true);
}

QCoro::Task<> EditProjectBloc::save()
{
    // The use case doubles as the mark of a started save; only keepAfterFailedSave() clears it.
    if (m_saveProject)
        co_return; // an editor saves once
    m_saveRequested = true;
    QPointer<EditProjectBloc> self(this);
    m_saveProject.emplace(m_services.commands, saveValues());
    // This copy and the ones below let the save finish even if the holder is deleted during a
    // wait.
    const SaveProjectUseCase useCase = *m_saveProject;
    const bool isNew = !m_project;
    const ObjectCommandDependencies commands = m_services.commands;
    const std::shared_ptr<AppSettings> settings = m_services.settings;
    const OnSaved onSaved = m_onSaved;
    std::optional<DeleteObjectUsecase> taskDeletion;
    // Set only when the project is being made from a task, which the new project then replaces.
    if (m_taskUuid)
        taskDeletion.emplace(commands, *m_taskUuid, QVObjectType::task);

    const auto outcome = std::make_shared<SaveOutcome>();
    try {
        // The new project and the end of the task it was made from commit together.
        co_await commands.transactions->transaction(
            TransactionRunner::Action([useCase, taskDeletion, outcome](Repositories &tx) {
                return writeConversion(tx, useCase, taskDeletion, outcome);
            }));
    } catch (const DatabaseException &) {
        // One transaction: nothing of it was stored. The editor keeps what was typed for another
        // save (once the disk has room, say); the user is told why.
        AppErrorZone::report(std::current_exception());
        if (self)
            self->keepAfterFailedSave();
        co_return;
    } catch (...) {
        // Any other error closes the save, so a released holder is still disposed, and then goes
        // on to the caller.
        if (self)
            self->finishSave();
        throw;
    }
    // The transaction has succeeded, so writeConversion() has filled in the project.
    const QVProject saved = *outcome->project;
    // Announced after the commit, so listeners do not hear of a project that was rolled back.
    useCase.announce(saved);
    // The task's removal is announced only if removeIn() reported that it took place.
    if (taskDeletion && outcome->taskDeleted)
        taskDeletion->announce();
    if (isNew)
        commands.usageEvent(AnalyticsEventType::projectCreation);
    // Awaited, so the restart flag and `onSaved` come after it and the holder may be gone by then.
    co_await SoundEffect::play(settings,
                               isNew ? QStringLiteral("assets/sounds/create.wav")
                                     : QStringLiteral("assets/sounds/edit.wav"));
    FoldHelper().setNeedsRestartApp(true);
    if (onSaved)
        onSaved(saved);
    // The last step, since it may dispose the holder.
    if (self)
        self->finishSave();
}
