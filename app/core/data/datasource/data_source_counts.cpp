#include "core/data/datasource/data_source_counts.h"

#include "core/data/database/count_queries.h"
#include "core/data/database/query_support.h"

using query_support::enumCodes;

QCoro::Task<qint64> DataSourceCounts::getObjectCount(QVObjectType type, QList<QVObjectState> states,
                                                     std::optional<QList<QVObjectStatus>> statuses,
                                                     QStringList uuidsToIgnore)
{
    std::optional<QList<int>> statusCodes;
    if (statuses)
        statusCodes = enumCodes(*statuses);
    ObjectCountQuery query(type, enumCodes(states), executor(), std::move(statusCodes),
                           std::move(uuidsToIgnore));
    co_return co_await query.get();
}

QCoro::Task<qint64> DataSourceCounts::getObjectCountByContext(QVObjectType type, QString contextUuid)
{
    ContextObjectCountQuery query(type, std::move(contextUuid), executor());
    co_return co_await query.get();
}

QCoro::Task<QHash<qint64, qint64>> DataSourceCounts::getObjectCountByContexts(QVObjectType type,
                                                                              QList<qint64> contextIds)
{
    ContextObjectCountMapQuery query(type, std::move(contextIds), executor());
    co_return co_await query.get();
}

QCoro::Task<qint64> DataSourceCounts::getChildCount(QVObjectType type, QString parentUuid, bool recursive,
                                                    QList<QVObjectState> states)
{
    ChildCountQuery query(type, enumCodes(states), std::move(parentUuid), recursive, executor());
    co_return co_await query.get();
}

QCoro::Task<QHash<qint64, qint64>> DataSourceCounts::getChildCountMap(QVObjectType type,
                                                                      QList<qint64> parentIds, bool recursive,
                                                                      QList<QVObjectState> states,
                                                                      QList<QVObjectStatus> statuses)
{
    ChildCountMapQuery query(type, std::move(parentIds), enumCodes(states), enumCodes(statuses), recursive,
                             executor());
    co_return co_await query.get();
}

QCoro::Task<QHash<qint64, ProjectTaskCounts>>
DataSourceCounts::getTaskCountsByParents(QList<qint64> projectIds, QList<QVObjectStatus> statuses)
{
    ProjectTaskCountsQuery query(std::move(projectIds), enumCodes(statuses), executor());
    co_return co_await query.get();
}

QCoro::Task<qint64> DataSourceCounts::getObjectCountWithoutPriority(QVObjectType type,
                                                                    QList<QVObjectState> states)
{
    ObjectCountWithoutPriorityQuery query(type, executor(), enumCodes(states));
    co_return co_await query.get();
}
