/*
 * Turns checklist events into new states and moves the list between memory and the database. Each
 * editing event emits a whole new state built from the current one, with the item in the text
 * field kept apart from the list. Loading and saving are coroutines that may outlast the page, so
 * they work on local copies and check a QPointer before touching the holder again. Four flags
 * follow the save and decide whether release() disposes the holder at once or leaves that to the
 * end of the save.
 */
#include "features/edit/checklist/checklist_bloc.h"

#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/database_exception.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/checklist_helper.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/list_sorter.h"
#include "core/presentation/app/app_error_zone.h"

#include <QtCore/QHash>

#include <algorithm>
#include <limits>

namespace {

// Spaces alone do not count as text.
bool hasText(const ChecklistItemData &item)
{
    return !item.title.trimmed().isEmpty();
}

QList<ChecklistItemData> without(QList<ChecklistItemData> items, const QString &uuid)
{
    items.removeIf([&uuid](const ChecklistItemData &item) { return item.uuid == uuid; });
    return items;
}

} // namespace

// The date is cut to the start of its day, so 14:30 and 09:00 of one day name the same occurrence.
ChecklistBloc::ChecklistBloc(std::shared_ptr<TransactionRunner> transactions,
                             std::shared_ptr<DataChangeNotifier> changes, std::optional<TaskInfo> taskInfo,
                             std::optional<QDateTime> taskDate, QObject *parent)
    : Bloc(ChecklistState(), parent)
    , m_transactions(std::move(transactions))
    , m_changes(std::move(changes))
    , m_taskInfo(std::move(taskInfo))
    , m_taskDate(taskDate ? std::optional(DateTimeExt::startOfDay(*taskDate)) : std::nullopt)
{ }

// An empty order returns the items untouched. With the order c, a, the items a, b, c, d become c,
// a, b, d: b and d share the highest rank and the stable sort keeps them as they were.
QList<ChecklistItemData> ChecklistBloc::sortedBy(QList<ChecklistItemData> items, const QStringList &order)
{
    if (order.isEmpty())
        return items;
    QHash<QString, int> rank;
    for (int i = 0; i < order.size(); ++i)
        rank.insert(order.at(i), i);
    const auto rankOf = [&rank](const ChecklistItemData &item) {
        return rank.value(item.uuid, std::numeric_limits<int>::max());
    };
    std::stable_sort(
        items.begin(), items.end(),
        [&rankOf](const ChecklistItemData &a, const ChecklistItemData &b) { return rankOf(a) < rankOf(b); });
    return items;
}

void ChecklistBloc::release()
{
    if (m_released)
        return;
    m_released = true;
    // A save that was requested but has not finished still needs this object, so disposal is left
    // to the code that ends the save. A second call does nothing.
    if (!m_saveRequested || m_saveDone)
        dispose();
}

void ChecklistBloc::keepAfterFailedSave()
{
    // Clearing both flags lets the next requestSave() get past the check at the start of save(),
    // and lets release() dispose at once if no retry follows.
    m_saveStarted = false;
    m_saveRequested = false;
    if (m_released)
        dispose();
    else
        Q_EMIT saveEnded(true);
}

void ChecklistBloc::requestSave()
{
    // Set before the event is added, so a release() that comes before save() has begun already
    // waits for it.
    m_saveRequested = true;
    add(ChecklistSave {});
}

QList<ChecklistItemData> ChecklistBloc::withPendingItem() const
{
    // The field's item replaces a listed one with the same uuid, so it cannot appear twice. With
    // the order a, b, c, the list a, c and b in the field, the result is a, b, c; an item unknown
    // to the order stays at the end.
    QList<ChecklistItemData> items = state().checklists();
    if (const std::optional<ChecklistItemData> &pending = state().editChecklist();
        pending && hasText(*pending))
        items = sortedBy(without(items, pending->uuid) << *pending, state().checklistSortOrder());
    return items;
}

QCoro::Task<> ChecklistBloc::onEvent(ChecklistEvent event)
{
    const ChecklistState &current = state();
    if (std::holds_alternative<ChecklistInit>(event)) {
        co_await init();
    } else if (std::holds_alternative<ChecklistAdd>(event)) {
        if (!current.editChecklist())
            co_return;
        // A blank item leaves the field empty and adds nothing.
        emit(ChecklistState(withPendingItem(), current.checklistSortOrder(), std::nullopt));
    } else if (const auto *edit = std::get_if<ChecklistEdit>(&event)) {
        // The item being typed goes back into the list before another one is taken out of it.
        const QList<ChecklistItemData> items = without(withPendingItem(), edit->checklist.uuid);
        // The edited item lives in the field alone from here on. If its text is then blanked, it
        // does not return to the list.
        emit(ChecklistState(items, current.checklistSortOrder(), edit->checklist));
    } else if (const auto *removed = std::get_if<ChecklistDelete>(&event)) {
        // Deleting affects the list and leaves the item in the field as it is.
        emit(ChecklistState(without(current.checklists(), removed->checklist.uuid),
                            current.checklistSortOrder(), current.editChecklist()));
    } else if (const auto *toggle = std::get_if<ChecklistToggle>(&event)) {
        QList<ChecklistItemData> items = sortedBy(current.checklists(), current.checklistSortOrder());
        for (ChecklistItemData &item : items)
            if (item.uuid == toggle->checklist.uuid)
                item.completed = toggle->isSelected;
        emit(ChecklistState(items, current.checklistSortOrder(), current.editChecklist()));
    } else if (const auto *title = std::get_if<ChecklistTitleChanged>(&event)) {
        const std::optional<ChecklistItemData> &pending = current.editChecklist();
        // Typing continues the item already in the field, or starts a new one when the field had
        // none.
        ChecklistItemData next =
            pending ? pending->copyWith(title->title) : ChecklistItemData(QString(), title->title);
        emit(ChecklistState(current.checklists(), current.checklistSortOrder(), std::move(next)));
    } else if (std::holds_alternative<ChecklistSave>(event)) {
        co_await save();
    } else if (const auto *order = std::get_if<ChecklistSortOrderChanged>(&event)) {
        // The order is kept in the state too, so that an item later put back from the field finds
        // its place.
        emit(ChecklistState(sortedBy(current.checklists(), order->uuids), order->uuids,
                            current.editChecklist()));
    }
}

QCoro::Task<> ChecklistBloc::init()
{
    if (!m_taskInfo)
        co_return;
    QPointer<ChecklistBloc> self(this);
    // This copy keeps the repositories alive while the coroutine is suspended, even if the holder
    // is destroyed in the meantime.
    const std::shared_ptr<TransactionRunner> transactions = m_transactions;
    const QString taskUuid = m_taskInfo->uuid;
    Repositories &repositories = transactions->repositories();
    const std::optional<QVTask> task = co_await repositories.tasks().getTask(taskUuid);
    if (!self)
        co_return;
    // Items are looked up by the task's internal id, so a task without one shows an empty list.
    if (!task || !task->internalId) {
        emit(ChecklistState({}, state().checklistSortOrder(), state().editChecklist()));
        co_return;
    }
    // The day matters for a recurring task alone. Dropping it from the member makes a later save()
    // use the same dayless checklist that is loaded here.
    if (!m_taskInfo->repetitionInfo)
        m_taskDate.reset();
    const std::optional<QDateTime> day = m_taskDate;
    QList<QVChecklist> items =
        co_await repositories.checklists().getChecklistsByParent(*task->internalId, day);
    const std::optional<QVSorting> order = co_await repositories.sortings().getSorting(
        ChecklistHelper::sortingListId(taskUuid, day), QVSortingListType::checklist);
    if (!self)
        co_return;
    // The stored order shapes the sequence of the rows; the order held in the state is passed on
    // unchanged.
    if (!items.isEmpty() && order)
        ListSorter::sort<QVChecklist>(items, {}, order);
    QList<ChecklistItemData> rows;
    rows.reserve(items.size());
    for (const QVChecklist &item : std::as_const(items))
        rows.append(ChecklistItemData(item.parentUuid.value_or(taskUuid), item.title,
                                      item.state == QVObjectState::completed, std::nullopt, item.uuid));
    emit(ChecklistState(rows, state().checklistSortOrder(), state().editChecklist()));
}

QCoro::Task<> ChecklistBloc::save()
{
    if (m_saveStarted)
        co_return; // a page saves once
    m_saveStarted = true;
    m_saveRequested = true;
    QPointer<ChecklistBloc> self(this);
    // Shared by the paths that end the save for good. A released holder has been waiting for this
    // point and is disposed here.
    const auto finish = [self] {
        if (!self)
            return;
        self->m_saveDone = true;
        Q_EMIT self->saveEnded(false);
        if (self->m_released)
            self->dispose();
    };
    if (!m_taskInfo) {
        finish();
        co_return;
    }
    const std::shared_ptr<TransactionRunner> transactions = m_transactions;
    const QString taskUuid = m_taskInfo->uuid;
    const std::optional<QDateTime> day = m_taskDate;
    // The rows, the order and the day are taken before the first co_await, so what gets written
    // does not depend on the holder still being there.
    QList<ChecklistItemData> rows = state().checklists();
    if (const std::optional<ChecklistItemData> &pending = state().editChecklist())
        rows = without(rows, pending->uuid) << *pending; // the item being typed is saved last
    // Runs after the field's item was added: with a, b listed and a blanked a in the field, the
    // rows become b, a and then just b.
    rows.removeIf([](const ChecklistItemData &item) { return !hasText(item); });
    const QStringList order = state().checklistSortOrder();
    try {
        const std::optional<QVTask> task = co_await transactions->repositories().tasks().getTask(taskUuid);
        // For a task that is gone or has no internal id nothing is written, yet the save still
        // ends normally.
        if (task && task->internalId) {
            const ChecklistHelper helper(transactions);
            QList<QVChecklist> records = co_await helper.mapToChecklists(rows, *task, day);
            co_await helper.saveChecklists(std::move(records), order, *task, day, *task->internalId,
                                           std::nullopt, std::nullopt);
            // The save also removes the items no longer listed, whose uuids are not at hand.
            m_changes->notify(DataChange(QVObjectType::checklist));
        }
    } catch (const DatabaseException &) {
        // The items keep their uuids, so saving them again stores each once. The page keeps the
        // list for that; the user is told why.
        AppErrorZone::report(std::current_exception());
        if (self)
            self->keepAfterFailedSave();
        co_return;
    } catch (...) {
        // Any other error also ends the save, so that a released holder does not linger, and then
        // travels on to the caller.
        finish();
        throw;
    }
    finish();
}
