// The task editor's checklist handlers. The item in the text field is never lost: taking another
// item puts it back into the list first, and the save commits it. Items without text are never added
// or saved.
#include "core/domain/model/qv_event.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/checklist_helper.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"
#include "features/edit/checklist/checklist_bloc.h"
#include "features/edit/task/edit_task_bloc.h"

#include <QtCore/QPointer>

namespace {

bool itemHasText(const ChecklistItemData &item)
{
    return !item.title.trimmed().isEmpty();
}

} // namespace

QList<ChecklistItemData> EditTaskBloc::withPendingChecklist() const
{
    QList<ChecklistItemData> items = state().checklists();
    if (const std::optional<ChecklistItemData> &pending = state().editChecklist();
        pending && itemHasText(*pending))
        items.append(*pending);
    return items;
}

void EditTaskBloc::addChecklistToList()
{
    if (!state().editChecklist())
        return;
    EditTaskState next = state();
    next.setChecklists(withPendingChecklist());
    next.setEditChecklist(std::nullopt);
    emitState(std::move(next));
}

QCoro::Task<> EditTaskBloc::handle(ETInitChecklistsEvent)
{
    if (!m_editedTask || !m_editedTask->internalId)
        co_return;
    const QVTask task = *m_editedTask;
    // Until the stored checklist is shown the save must not take the editor's list as the whole
    // checklist: a task that is not active, or a load that fails, keeps what is stored.
    m_checklistLoaded = false;
    if (task.state != QVObjectState::active)
        co_return;
    QPointer<EditTaskBloc> self(this);
    const std::shared_ptr<TransactionRunner> transactions = m_services.commands.transactions;
    std::optional<QDateTime> day;
    if (task.repetition) {
        if (state().openedDayDate) {
            day = DateTimeExt::startOfDay(*state().openedDayDate);
        } else {
            const QList<QVEvent> events =
                co_await transactions->repositories().events().getEventsByObject(task.uuid);
            day = DateTimeExt::startOfDay(RepetitionHelper().getFirstRepetitionDate(events, task));
        }
    }
    // An occurrence without items of its own is seeded here, the one write before the save.
    const QList<ChecklistItemData> rows =
        co_await ChecklistHelper(transactions).getChecklistsInfo(task, day, true);
    if (!self)
        co_return;
    m_checklistLoaded = true;
    m_checklistDay = day;
    EditTaskState next = state();
    next.setChecklists(rows);
    emitState(std::move(next));
}

QCoro::Task<> EditTaskBloc::handle(ETChecklistTitleChangedEvent event)
{
    const std::optional<ChecklistItemData> &pending = state().editChecklist();
    ChecklistItemData item =
        pending ? pending->copyWith(event.title) : ChecklistItemData(QString(), event.title);
    EditTaskState next = state();
    next.setEditChecklist(std::move(item));
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETAddChecklistEvent)
{
    addChecklistToList();
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETEditChecklistEvent event)
{
    QList<ChecklistItemData> items = withPendingChecklist();
    const qsizetype index = items.indexOf(event.checklist);
    if (index >= 0)
        items.removeAt(index);
    EditTaskState next = state();
    next.setChecklists(std::move(items));
    next.setEditChecklist(std::move(event.checklist));
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETDeleteChecklistEvent event)
{
    QList<ChecklistItemData> items = state().checklists();
    const qsizetype index = items.indexOf(event.checklist);
    if (index < 0)
        co_return;
    items.removeAt(index);
    EditTaskState next = state();
    next.setChecklists(std::move(items));
    emitState(std::move(next));
}

QCoro::Task<> EditTaskBloc::handle(ETToggleChecklistEvent event)
{
    QList<ChecklistItemData> items =
        ChecklistBloc::sortedBy(state().checklists(), state().checklistSortOrder());
    for (ChecklistItemData &item : items) {
        if (item.uuid == event.checklist.uuid) {
            item = ChecklistItemData(item.parentUuid, item.title, event.isSelected, std::nullopt, item.uuid);
            break;
        }
    }
    EditTaskState next = state();
    next.setChecklists(std::move(items));
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETChecklistSortOrderChangedEvent event)
{
    EditTaskState next = state();
    next.setChecklists(ChecklistBloc::sortedBy(state().checklists(), event.uuids));
    next.setChecklistSortOrder(std::move(event.uuids));
    emitState(std::move(next));
    co_return;
}
