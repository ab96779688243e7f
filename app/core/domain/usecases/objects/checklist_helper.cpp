/*
 * Reads, seeds and saves the checklist of a task, where a recurring task has a separate list for
 * each day. Reading goes through read, which may pass on to copyTo and seed when a day has no
 * items yet; saving goes through store, which compares the edited items with the stored ones. The
 * methods that take a Repositories argument run the same seed and store inside a transaction the
 * caller already holds. Items and their order are stored apart, and sortingListId is the key that
 * ties an order to its day, so readers and writers must build it from the same day.
 */
#include "core/domain/usecases/objects/checklist_helper.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/domain/util/list_sorter.h"
#include "core/domain/util/repetition_helper.h"
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace {

// States that count when seed looks for the day worked on last; a day whose items are all deleted
// is no source.
const QList<QVObjectState> openStates = { QVObjectState::active, QVObjectState::completed };

// A row without a stored parent gets the task's uuid, and any state other than completed shows as
// unticked.
QList<ChecklistItemData> rowsOf(const QList<QVChecklist> &items, const QString &taskUuid, bool withIds)
{
    QList<ChecklistItemData> rows;
    rows.reserve(items.size());
    for (const QVChecklist &item : items) {
        ChecklistItemData row;
        if (withIds)
            row.internalId = item.internalId;
        row.uuid = item.uuid;
        row.title = item.title;
        row.parentUuid = item.parentUuid.value_or(taskUuid);
        row.completed = item.state == QVObjectState::completed;
        rows.append(row);
    }
    return rows;
}

// Stores the order as the manual one for this list. The internalId of an order already stored is
// carried over so that the save refers to that row; for a first order it stays unset.
QCoro::Task<> saveManualOrder(Repositories &tx, QString listId, QStringList order, QDateTime now)
{
    SortingRepository &sortings = tx.sortings();
    const std::optional<QVSorting> stored =
        co_await sortings.getSorting(listId, QVSortingListType::checklist);
    QVSorting sorting;
    if (stored)
        sorting.internalId = stored->internalId;
    sorting.listType = QVSortingListType::checklist;
    sorting.listId = listId;
    sorting.type = QVSortingType::manually;
    sorting.listItems = order;
    sorting.changedDate = now;
    co_await sortings.saveSorting(sorting);
}

// Gives the day its own copies of an earlier list and returns their rows. The checks for existing
// and deleted items come first and run in the same transaction as the writes, so a second call for
// the same day returns the first call's items instead of adding another set.
QCoro::Task<QList<ChecklistItemData>> seed(Repositories &tx, QString taskUuid, QDateTime day)
{
    const std::optional<QVTask> task = co_await tx.tasks().getTask(taskUuid);
    if (!task || !task->internalId)
        co_return QList<ChecklistItemData>();
    const qint64 taskId = *task->internalId;
    ChecklistRepository &checklists = tx.checklists();
    // Another open of the same occurrence may have seeded it meanwhile, or the user emptied it.
    QList<QVChecklist> present = co_await checklists.getChecklistsByParent(taskId, day);
    if (!present.isEmpty()) {
        const std::optional<QVSorting> order = co_await tx.sortings().getSorting(
            ChecklistHelper::sortingListId(taskUuid, day), QVSortingListType::checklist);
        ListSorter::sort<QVChecklist>(present, {}, order);
        co_return rowsOf(present, taskUuid, false);
    }
    // Deleted items alone mean the list was emptied on purpose, so the day stays empty.
    if (!(co_await checklists.getChecklistsByParent(taskId, day, { QVObjectState::deleted })).isEmpty())
        co_return QList<ChecklistItemData>();

    // The source is the latest day with active or completed items, else the day of the task's end
    // date. With neither, sourceDay stays empty, and both the items and the order are looked up
    // without a day.
    std::optional<QDateTime> sourceDay = co_await checklists.getLatestTaskDate(taskId, openStates);
    if (!sourceDay && task->endDate)
        sourceDay = DateTimeExt::startOfDay(*task->endDate);
    const std::optional<QVSorting> sourceOrder = co_await tx.sortings().getSorting(
        ChecklistHelper::sortingListId(taskUuid, sourceDay), QVSortingListType::checklist);
    QList<QVChecklist> source = co_await checklists.getChecklistsByParent(taskId, sourceDay);
    const QDateTime now = co_await tx.clock().now();
    // Sorting comes before copying, so the copies are saved in display order. read falls back on
    // internalId when a day has no stored order, and so depends on the order of these saves.
    ListSorter::sort<QVChecklist>(source, {}, sourceOrder);

    QList<ChecklistItemData> rows;
    QStringList order;
    for (const QVChecklist &original : std::as_const(source)) {
        // Each copy starts as a fresh record with a new uuid and no internalId, so ticking or
        // deleting it leaves the source day's item untouched.
        QVChecklist copy;
        copy.uuid = newUuidV4();
        copy.title = original.title;
        copy.parentUuid = taskUuid;
        copy.taskDate = day;
        copy.state = QVObjectState::active;
        copy.isSynced = false;
        copy.changedDate = now;
        copy.creationDate = now;
        const qint64 id = co_await checklists.saveChecklist(copy);
        rows.append(ChecklistItemData(taskUuid, copy.title, false, id, copy.uuid));
        order.append(copy.uuid);
    }
    // The source's order lists the uuids of the originals, so a manual one is rebuilt from the new
    // uuids. For other sorting types nothing is stored for the day.
    if (sourceOrder && sourceOrder->type == QVSortingType::manually && !order.isEmpty())
        co_await saveManualOrder(tx, ChecklistHelper::sortingListId(taskUuid, day), order, now);
    co_return rows;
}

QCoro::Task<QList<ChecklistItemData>> copyTo(std::shared_ptr<TransactionRunner> runner, QString taskUuid,
                                             QDateTime day)
{
    co_return co_await runner->transaction<QList<ChecklistItemData>>(
        TransactionRunner::Function<QList<ChecklistItemData>>(
            [taskUuid, day](Repositories &tx) { return seed(tx, taskUuid, day); }));
}

// Finds the occurrence day, loads that day's items and sorts them, or seeds the day when it is
// empty and copying is allowed. The reads here run outside a transaction, which is why seed checks
// the day again before it writes.
QCoro::Task<QList<ChecklistItemData>> read(std::shared_ptr<TransactionRunner> runner,
                                           std::optional<QVTask> task, std::optional<QDateTime> day,
                                           bool canCopy)
{
    if (!task || task->state != QVObjectState::active)
        co_return QList<ChecklistItemData>();
    Repositories &repositories = runner->repositories();
    const bool recurring = task->repetition.has_value();
    // Stays empty for a one-off task even when a day is passed in, since its items carry no day.
    std::optional<QDateTime> occurrence;
    if (recurring) {
        if (day) {
            occurrence = DateTimeExt::startOfDay(*day);
        } else {
            const QList<QVEvent> events = co_await repositories.events().getEventsByObject(task->uuid);
            occurrence = DateTimeExt::startOfDay(RepetitionHelper().getFirstRepetitionDate(events, *task));
        }
    }
    const std::optional<QVSorting> order = co_await repositories.sortings().getSorting(
        ChecklistHelper::sortingListId(task->uuid, occurrence), QVSortingListType::checklist);
    const std::optional<QVTask> stored = co_await repositories.tasks().getTask(task->uuid);
    // The id comes from the stored task, not from the one passed in. A task that is not stored is
    // queried with -1.
    const qint64 taskId = stored && stored->internalId ? *stored->internalId : -1;
    ChecklistRepository &checklists = repositories.checklists();
    const QList<QVChecklist> deleted =
        co_await checklists.getChecklistsByParent(taskId, occurrence, { QVObjectState::deleted });
    QList<QVChecklist> items = co_await checklists.getChecklistsByParent(taskId, occurrence);
    if (!items.isEmpty()) {
        // Without an order of the user's, the items keep the order they were added in: items saved
        // together share their time, and the sorter would put those in title order.
        if (order)
            ListSorter::sort<QVChecklist>(items, {}, order);
        else
            std::stable_sort(items.begin(), items.end(), [](const QVChecklist &a, const QVChecklist &b) {
                // Items without an id count as 0 and come first; the stable sort keeps equal ones
                // in the order they were loaded.
                return a.internalId.value_or(0) < b.internalId.value_or(0);
            });
        co_return rowsOf(items, task->uuid, false);
    }
    // Deleted items block the copy, so a list the user emptied is not filled again the next time
    // it is opened.
    if (canCopy && recurring && occurrence && deleted.isEmpty())
        co_return co_await copyTo(runner, task->uuid, *occurrence);
    co_return QList<ChecklistItemData>();
}

// Bundles the arguments of a save so that the coroutine can own them as one value. It is filled by
// position, so the fields must keep the order used in saveChecklists and saveChecklistsIn;
// oldTaskDate and openedDate have the same type, and swapping them would still compile.
struct SaveRequest
{
    QList<QVChecklist> items;
    QStringList sortOrder;
    QVTask task;
    // The day the edited list belongs to: it selects the stored items when the task type is
    // unchanged, and it names the list a manual order is saved under.
    std::optional<QDateTime> date;
    qint64 taskId = -1;
    std::optional<QDateTime> oldTaskDate;
    // Used in two places: as the day to compare with when the task has become one-off, and as the
    // new day of already stored items when the task recurs.
    std::optional<QDateTime> openedDate;
    bool taskTypeChanged = false;
};

// Whether it wrote any checklist row (a sort order alone is a sorting, not a checklist row).
QCoro::Task<bool> store(Repositories &tx, SaveRequest request)
{
    const bool recurring = request.task.repetition.has_value();
    // Selects which stored items the edit is measured against. If a one-off task became recurring,
    // its former items are found under oldTaskDate; if a recurring one became one-off, they are
    // those of the day that was open.
    std::optional<QDateTime> compared = request.date;
    if (request.taskTypeChanged)
        compared = recurring ? request.oldTaskDate : request.openedDate;
    ChecklistRepository &checklists = tx.checklists();
    // Must be read before deleteAllChecklists below, because the matching and the marking of
    // removed items both work from this snapshot.
    const QList<QVChecklist> stored = co_await checklists.getChecklistsByParent(request.taskId, compared);
    const QDateTime now = co_await tx.clock().now();
    bool wrote = false;
    if (request.taskTypeChanged) {
        co_await checklists.deleteAllChecklists(request.taskId);
        wrote = true;
    }

    // Matching is by uuid. With a, b and c stored and a, c and d edited, a and c are updated, d is
    // saved as new, and b is marked deleted in the last loop.
    QHash<QString, QVChecklist> storedByUuid;
    for (const QVChecklist &item : stored)
        storedByUuid.insert(item.uuid, item);
    QSet<QString> edited;
    for (const QVChecklist &item : std::as_const(request.items)) {
        edited.insert(item.uuid);
        const auto match = storedByUuid.constFind(item.uuid);
        wrote = true;
        // An item without a stored match is saved just as the caller built it, with its own day
        // and change date.
        if (match == storedByUuid.constEnd()) {
            co_await checklists.saveChecklist(item);
            continue;
        }
        // The update starts from the stored record so that fields the edit does not set, such as
        // internalId and creationDate, are kept. Only the parent fallback, title, state, day and
        // sync data are written over it.
        QVChecklist record = *match;
        record.parentUuid = match->parentUuid.value_or(QString());
        record.title = item.title;
        record.state = item.state;
        record.changedDate = now;
        record.isSynced = false;
        // A one-off task's items lose their day. For a recurring task the opened day wins, and
        // without one the item's own day is used, cut to its start so that it matches the day used
        // in lookups.
        if (!recurring)
            record.taskDate.reset();
        else if (request.openedDate)
            record.taskDate = request.openedDate;
        else
            record.taskDate =
                item.taskDate ? std::optional(DateTimeExt::startOfDay(*item.taskDate)) : std::nullopt;
        co_await checklists.saveChecklist(record);
    }
    // Whatever was stored but is absent from the edit was removed by the user. It is saved with
    // the deleted state and as unsynced, and that state is also what later keeps read and seed
    // from filling the day again.
    for (const QVChecklist &item : stored) {
        if (edited.contains(item.uuid))
            continue;
        QVChecklist removed = item;
        removed.parentUuid = item.parentUuid.value_or(QString());
        removed.state = QVObjectState::deleted;
        removed.changedDate = now;
        removed.isSynced = false;
        co_await checklists.saveChecklist(removed);
        wrote = true;
    }
    // An empty order leaves any stored one as it is. The key uses request.date, not the compared
    // day, because the order belongs to the list as it is after the save.
    if (!request.sortOrder.isEmpty())
        co_await saveManualOrder(tx, ChecklistHelper::sortingListId(request.task.uuid, request.date),
                                 request.sortOrder, now);
    co_return wrote;
}

// Drops the result of store, since the transaction action used by saveChecklists returns nothing.
QCoro::Task<> storeInTransaction(Repositories &tx, SaveRequest request)
{
    co_await store(tx, std::move(request));
}

// The reverse of rowsOf: turns rows back into items, all sharing one day and one change time, and
// marked unsynced.
QList<QVChecklist> itemsOf(const QList<ChecklistItemData> &rows, const QString &taskUuid,
                           const std::optional<QDateTime> &taskDate, const QDateTime &now)
{
    QList<QVChecklist> items;
    items.reserve(rows.size());
    for (const ChecklistItemData &row : rows) {
        QVChecklist item;
        item.uuid = row.uuid;
        item.internalId = row.internalId;
        item.title = row.title;
        item.parentUuid = taskUuid;
        item.state = row.completed ? QVObjectState::completed : QVObjectState::active;
        item.taskDate = taskDate;
        item.changedDate = now;
        item.isSynced = false;
        items.append(item);
    }
    return items;
}

// Takes the change time from the runner's clock, then leaves the mapping to itemsOf. Nothing is
// stored here; the result is meant for a later save.
QCoro::Task<QList<QVChecklist>> toItems(std::shared_ptr<TransactionRunner> runner,
                                        QList<ChecklistItemData> rows, QString taskUuid,
                                        std::optional<QDateTime> taskDate)
{
    const QDateTime now = co_await runner->repositories().clock().now();
    co_return itemsOf(rows, taskUuid, taskDate, now);
}

} // namespace

ChecklistHelper::ChecklistHelper(std::shared_ptr<TransactionRunner> transactions)
    : m_transactions(std::move(transactions))
{ }

// The day is cut to its start first, so each time within a day gives the same id. For task t1, 5
// March 2024 at 14:30 gives t1_05032024, and no day gives t1.
QString ChecklistHelper::sortingListId(const QString &taskUuid, const std::optional<QDateTime> &day)
{
    if (!day)
        return taskUuid;
    return taskUuid + QLatin1Char('_') + DateTimeStringFormatter::toDateString(DateTimeExt::startOfDay(*day));
}

QCoro::Task<QList<ChecklistItemData>> ChecklistHelper::getChecklistsInfo(std::optional<QVTask> task,
                                                                         std::optional<QDateTime> day,
                                                                         bool canCopyChecklists) const
{
    return read(m_transactions, std::move(task), std::move(day), canCopyChecklists);
}

QCoro::Task<QList<ChecklistItemData>> ChecklistHelper::copyChecklistToIn(Repositories &tx, QString taskUuid,
                                                                         QDateTime day)
{
    // The day is passed on unchanged, without the cut to the start of the day that copyChecklistTo
    // makes, so the caller should pass a day that already begins at its start.
    co_return co_await seed(tx, std::move(taskUuid), std::move(day));
}

QCoro::Task<QList<ChecklistItemData>> ChecklistHelper::copyChecklistTo(QVTask task, QDateTime day) const
{
    // seed looks up and stores items under this exact value, so the time of day is removed first.
    return copyTo(m_transactions, task.uuid, DateTimeExt::startOfDay(day));
}

QCoro::Task<QList<QVChecklist>> ChecklistHelper::mapToChecklists(QList<ChecklistItemData> rows, QVTask task,
                                                                 std::optional<QDateTime> taskDate) const
{
    return toItems(m_transactions, std::move(rows), task.uuid, std::move(taskDate));
}

QCoro::Task<> ChecklistHelper::saveChecklists(QList<QVChecklist> items, QStringList sortOrder, QVTask task,
                                              std::optional<QDateTime> date, qint64 taskId,
                                              std::optional<QDateTime> oldTaskDate,
                                              std::optional<QDateTime> openedDate, bool taskTypeChanged) const
{
    SaveRequest request { std::move(items), std::move(sortOrder),   std::move(task),       std::move(date),
                          taskId,           std::move(oldTaskDate), std::move(openedDate), taskTypeChanged };
    // The lambda keeps its own copy of the request, and each call hands another copy to the
    // coroutine, so nothing refers to this function's locals once it has returned.
    return m_transactions->transaction(
        TransactionRunner::Action([request](Repositories &tx) { return storeInTransaction(tx, request); }));
}

QList<QVChecklist> ChecklistHelper::toChecklists(const QList<ChecklistItemData> &rows,
                                                 const QString &taskUuid,
                                                 const std::optional<QDateTime> &taskDate,
                                                 const QDateTime &now)
{
    return itemsOf(rows, taskUuid, taskDate, now);
}

QCoro::Task<bool> ChecklistHelper::saveChecklistsIn(Repositories &tx, QList<QVChecklist> items,
                                                    QStringList sortOrder, QVTask task,
                                                    std::optional<QDateTime> date, qint64 taskId,
                                                    std::optional<QDateTime> oldTaskDate,
                                                    std::optional<QDateTime> openedDate, bool taskTypeChanged)
{
    SaveRequest request { std::move(items), std::move(sortOrder),   std::move(task),       std::move(date),
                          taskId,           std::move(oldTaskDate), std::move(openedDate), taskTypeChanged };
    co_return co_await store(tx, std::move(request));
}
