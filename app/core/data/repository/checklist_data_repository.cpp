/*
 * Serves checklists from the shared data source. Most operations adjust their arguments at most,
 * such as cutting a date to its day or fixing the accepted states, and return the data source's
 * task. getChecklistItemCount, saveChecklists and the longer getChecklistsByTasks are coroutines
 * of their own, so what they need across a wait has to live in their parameters or locals.
 */
#include "core/data/repository/checklist_data_repository.h"

#include "core/data/database/checklists_by_tasks_query.h"
#include "core/data/database/database_errors.h"
#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/data/datasource/data_source.h"
#include "core/data/datasource/data_source_tree_reads.h"
#include "core/data/repository/failed_task.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/util/date_time_ext.h"

// The operations that only forward return the data source's task: it reads what it needs of the
// data source before it first waits, so a repository dropped meanwhile does no harm.

ChecklistDataRepository::ChecklistDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<QList<QVChecklist>>
ChecklistDataRepository::getChecklistsByParent(qint64 taskId, std::optional<QDateTime> taskDate,
                                               QList<QVObjectState> states)
{
    // Without a task date the day stays absent. Otherwise the time is dropped: 14:35 on 3 May
    // becomes the start of 3 May, so two times on one day ask for the same checklists.
    std::optional<QDateTime> day;
    if (taskDate)
        day = DateTimeExt::startOfDay(*taskDate);
    return m_dataSource->getChecklists(taskId, std::move(states), std::move(day));
}

QCoro::Task<std::optional<QDateTime>> ChecklistDataRepository::getLatestTaskDate(qint64 taskId,
                                                                                 QList<QVObjectState> states)
{
    return m_dataSource->getLatestTaskDate(taskId, std::move(states));
}

QCoro::Task<QHash<qint64, qint64>>
ChecklistDataRepository::getChecklistItemCountMap(QList<ChecklistCountRequest> requests,
                                                  bool queryForRecurringTasks)
{
    // The states are fixed here, so items in another state are not counted. getChecklistItemCount
    // lets the caller choose the states, for one task.
    return m_dataSource->getChecklistItemCountMap(std::move(requests), queryForRecurringTasks,
                                                  { QVObjectState::active, QVObjectState::completed });
}

QCoro::Task<qint64> ChecklistDataRepository::getChecklistItemCount(qint64 taskId, bool queryForRecurringTasks,
                                                                   QList<QVObjectState> states)
{
    // The local pointer lives in the coroutine's frame and keeps the data source alive even if the
    // repository is destroyed during the wait.
    const std::shared_ptr<DataSource> source = m_dataSource;
    const QHash<qint64, qint64> counts = co_await source->getChecklistItemCountMap(
        { ChecklistCountRequest { taskId, std::nullopt } }, queryForRecurringTasks, std::move(states));
    // A task that the map does not mention has a count of 0.
    co_return counts.value(taskId, 0);
}

QCoro::Task<> ChecklistDataRepository::deleteAllChecklists(qint64 taskId)
{
    return m_dataSource->deleteAllChecklists(taskId);
}

QCoro::Task<std::optional<QVChecklist>> ChecklistDataRepository::getChecklist(QString uuid)
{
    return m_dataSource->getObject<QVChecklist>(std::move(uuid));
}

QCoro::Task<qint64> ChecklistDataRepository::saveChecklist(QVChecklist checklist)
{
    return m_dataSource->saveObject(checklist);
}

QCoro::Task<> ChecklistDataRepository::saveChecklists(QList<QVChecklist> items)
{
    // The pointers lead into `items`, which was taken by value and so lives in the coroutine's
    // frame until the save has finished. The list must not be changed once they are collected.
    QList<const QVBaseObject *> objects;
    objects.reserve(items.size());
    // Going through a const view keeps a list shared with the caller from detaching, which would
    // copy every checklist.
    for (const QVChecklist &item : std::as_const(items))
        objects.append(&item);
    // An empty list finishes without a call to the data source.
    if (!objects.isEmpty())
        co_await m_dataSource->saveObjects(QVObjectType::checklist, objects);
}

QCoro::Task<qint64> ChecklistDataRepository::saveObject(const QVBaseObject &object)
{
    // The checklist is copied into saveChecklist's parameter. An object of another class is
    // refused through the returned task and not by a throw from this call.
    if (const auto *checklist = dynamic_cast<const QVChecklist *>(&object))
        return saveChecklist(*checklist);
    return failedTask<qint64>(std::make_exception_ptr(UnimplementedError(
        QStringLiteral("Checklist storage cannot save %1").arg(enumText(object.objectType())))));
}

QCoro::Task<std::optional<QVChecklist>> ChecklistDataRepository::getObject(QString uuid)
{
    return getChecklist(std::move(uuid));
}

QCoro::Task<std::optional<QVChecklist>> ChecklistDataRepository::getObjectById(qint64 internalId)
{
    return m_dataSource->getObjectById<QVChecklist>(internalId);
}

QCoro::Task<QList<QVChecklist>> ChecklistDataRepository::getObjectsByUuids(QStringList uuids)
{
    // Only active checklists are asked for, so the result can hold fewer objects than there are
    // uuids.
    return m_dataSource->getObjectsByUuids<QVChecklist>(std::move(uuids), { QVObjectState::active });
}

QCoro::Task<QHash<qint64, QList<QVChecklist>>>
ChecklistDataRepository::getChecklistsByTasks(QList<ChecklistCountRequest> requests)
{
    // These are the states that getChecklistItemCountMap counts, so the items and the counts cover
    // the same states; a change to one list belongs in the other as well.
    return getChecklistsByTasks(std::move(requests), { QVObjectState::active, QVObjectState::completed });
}

QCoro::Task<QHash<qint64, QList<QVChecklist>>>
ChecklistDataRepository::getChecklistsByTasks(QList<ChecklistCountRequest> requests,
                                              QList<QVObjectState> states)
{
    // The executor is taken from the data source before the first wait, and nothing after that
    // touches the repository. The query is a local because it has to outlive the wait for its own
    // get(); its rows are awaited first and then turned into checklists grouped by task.
    ChecklistsByTasksQuery query(std::move(requests), query_support::enumCodes(states),
                                 m_dataSource->executor());
    // The items of many tasks (thousands) are made off the UI thread.
    co_return co_await data_source_detail::byParentOffThread<QVChecklist>(co_await query.get());
}
