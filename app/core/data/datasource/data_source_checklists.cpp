#include "core/data/datasource/data_source_checklists.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/domain/model/qv_checklist.h"

using query_support::enumCodes;

QCoro::Task<QList<QVChecklist>> DataSourceChecklists::getChecklists(qint64 taskId,
                                                                    QList<QVObjectState> states,
                                                                    std::optional<QDateTime> taskDate)
{
    ChecklistsQuery query(taskId, std::move(taskDate), enumCodes(states), executor());
    co_return ObjectGetter<QVChecklist>::toObjects(co_await query.get());
}

QCoro::Task<std::optional<QDateTime>> DataSourceChecklists::getLatestTaskDate(qint64 taskId,
                                                                              QList<QVObjectState> states)
{
    ChecklistsLatestDateQuery query(taskId, enumCodes(states), executor());
    co_return co_await query.get();
}

QCoro::Task<QHash<qint64, qint64>>
DataSourceChecklists::getChecklistItemCountMap(QList<ChecklistCountRequest> requests,
                                               bool queryForRecurringTasks, QList<QVObjectState> states)
{
    ChecklistItemCountQuery query = queryForRecurringTasks
        ? ChecklistItemCountQuery::forRecurringTasks(std::move(requests), enumCodes(states), executor())
        : ChecklistItemCountQuery(std::move(requests), enumCodes(states), executor());
    co_return co_await query.get();
}

QCoro::Task<> DataSourceChecklists::deleteAllChecklists(qint64 taskId)
{
    DeleteChecklistQuery query(taskId, executor(), serverClock());
    co_await query.remove();
}
