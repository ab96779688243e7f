#include "core/data/datasource/data_source_tree_reads.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_task.h"

QCoro::Task<QList<QVTask>> DataSourceTreeReads::getActiveSeriesByParents(QList<qint64> parentIds)
{
    const ActiveSeriesByParentsQuery query(std::move(parentIds));
    co_return co_await ObjectGetter<QVTask>::read(executor(), query.statement());
}

QCoro::Task<QStringList> DataSourceTreeReads::getParentBreadcrumb(QString uuid, QVObjectType type,
                                                                  QString field)
{
    ParentBreadcrumbQuery query({ uuid }, type, std::move(field), executor());
    const QHash<QString, QStringList> breadcrumbs = co_await query.get();
    co_return breadcrumbs.value(uuid);
}

QCoro::Task<QHash<QString, QStringList>>
DataSourceTreeReads::getParentBreadcrumbList(QStringList uuids, QVObjectType type, QString field)
{
    uuids.removeDuplicates();
    ParentBreadcrumbQuery query(std::move(uuids), type, std::move(field), executor());
    co_return co_await query.get();
}

QCoro::Task<QList<QVContext>> DataSourceTreeReads::getContextsByUuids(QStringList uuids,
                                                                      QList<QVObjectState> states)
{
    ContextsQuery query =
        ContextsQuery::byObjects(std::move(uuids), query_support::enumCodes(states), executor());
    co_return ObjectGetter<QVContext>::toObjects(co_await query.get());
}

QCoro::Task<QHash<QString, qint64>> DataSourceTreeReads::getProjectIconIdMap(QStringList projectUuids)
{
    ProjectIconIdMapQuery query(std::move(projectUuids), executor());
    co_return co_await query.get();
}
