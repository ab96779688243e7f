#include "core/data/database/resource_queries.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/data/database/task_resource_links.h"

using query_support::listArgument;

namespace {

constexpr int kTaskType = 3;

const ObjectTable &resourceTable()
{
    return objectTableOf(QVObjectType::resource);
}

// The link rows of the attachment: `INNER JOIN "Resources_Objects" "rs_objects" ON ...`.
JoinClause linkJoin()
{
    return { .joinType = JoinType::inner,
             .table = QStringLiteral("Resources_Objects"),
             .alias = QStringLiteral("rs_objects"),
             .column = QStringLiteral("resource_id"),
             .parentColumn = QStringLiteral("internal_id") };
}

} // namespace

GetResourcesByParentQuery::GetResourcesByParentQuery(qint64 objectId, DbExecutor executor,
                                                     std::optional<int> type)
    : BaseQuery(std::move(executor))
    , m_objectId(objectId)
    , m_type(type)
{
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

QCoro::Task<QList<QVariantMap>> GetResourcesByParentQuery::get()
{
    QString where = QStringLiteral("\"rs_objects\".\"object_id\" = ? AND \"rs_objects\".\"object_type\" = ?");
    QVariantList arguments = { m_objectId, kTaskType };
    if (m_type) {
        where += QStringLiteral(" AND \"Resource\".\"type\" = ?");
        arguments.append(*m_type);
    }
    co_return co_await executor.rawQuery(m_getter.sqlQuery(where, arguments, { linkJoin() }));
}

GetResourcesQuery::GetResourcesQuery(std::optional<QList<int>> types, std::optional<QString> fileFolderUuid,
                                     DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_types(std::move(types))
    , m_fileFolderUuid(std::move(fileFolderUuid))
{
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

GetResourcesQuery GetResourcesQuery::byFileFolder(QString fileFolderUuid, std::optional<QList<int>> types,
                                                  DbExecutor executor)
{
    return GetResourcesQuery(std::move(types), std::move(fileFolderUuid), std::move(executor));
}

GetResourcesQuery GetResourcesQuery::rootObjects(std::optional<QList<int>> types, DbExecutor executor)
{
    return GetResourcesQuery(std::move(types), std::nullopt, std::move(executor));
}

QCoro::Task<QList<QVariantMap>> GetResourcesQuery::get()
{
    QString where = QStringLiteral("\"Resource\".\"state\" IN (?)");
    QVariantList arguments = { QVariantList { 0 } };
    if (m_types) {
        where += QStringLiteral(" AND \"Resource\".\"type\" IN (?)");
        arguments.append(listArgument(*m_types));
    }
    if (m_fileFolderUuid) {
        where += QStringLiteral(" AND \"Resource\".\"parent_id\" = ?");
        arguments.append(query_support::internalIdOf(QStringLiteral("FileFolder"), *m_fileFolderUuid));
    } else {
        where += QStringLiteral(" AND \"Resource\".\"parent_id\" IS NULL");
    }
    co_return co_await executor.rawQuery(m_getter.sqlQuery(where, arguments));
}

GetResourcesByTypeQuery::GetResourcesByTypeQuery(int type, DbExecutor executor, QList<int> states)
    : BaseQuery(std::move(executor))
    , m_type(type)
    , m_states(std::move(states))
{
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

QCoro::Task<QList<QVariantMap>> GetResourcesByTypeQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Resource\".\"type\" = ? AND \"Resource\".\"state\" IN (?)"),
                          { m_type, listArgument(m_states) }));
}

GetResourcesByTypesQuery::GetResourcesByTypesQuery(QList<int> types, DbExecutor executor, QList<int> states)
    : BaseQuery(std::move(executor))
    , m_types(std::move(types))
    , m_states(std::move(states))
{
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

QCoro::Task<QList<QVariantMap>> GetResourcesByTypesQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Resource\".\"type\" IN (?) AND \"Resource\".\"state\" IN (?)"),
                          { listArgument(m_types), listArgument(m_states) }));
}

GetResourcesSizeQuery::GetResourcesSizeQuery(QList<int> states, DbExecutor executor, int type)
    : BaseQuery(std::move(executor))
    , m_states(std::move(states))
    , m_type(type)
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

QCoro::Task<QList<QVariantMap>> GetResourcesSizeQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Resource\".\"state\" IN (?) AND \"Resource\".\"type\" = ?"),
                          { listArgument(m_states), m_type }));
}

ResourceCountQuery::ResourceCountQuery(QList<int> states, DbExecutor executor, int type)
    : BaseQuery(std::move(executor))
    , m_states(std::move(states))
    , m_type(type)
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
}

QCoro::Task<qint64> ResourceCountQuery::get()
{
    co_return query_support::firstValue(co_await executor.rawQuery(SqlGenerator::instance().count(
        QStringLiteral("Resource"),
        QStringLiteral("\"Resource\".\"state\" IN (?) AND \"Resource\".\"type\" = ?"),
        { listArgument(m_states), m_type })));
}

ResourceCountByParentQuery::ResourceCountByParentQuery(qint64 objectId, QList<int> states,
                                                       DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_objectId(objectId)
    , m_states(std::move(states))
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
}

QCoro::Task<qint64> ResourceCountByParentQuery::get()
{
    co_return query_support::firstValue(co_await executor.rawQuery(SqlGenerator::instance().count(
        QStringLiteral("Resource"),
        QStringLiteral("\"rs_objects\".\"object_id\" = ? AND \"rs_objects\".\"object_type\" = ? AND "
                       "\"Resource\".\"state\" IN (?)"),
        { m_objectId, kTaskType, listArgument(m_states) }, { linkJoin() })));
}

GetParentIdsByResourceQuery::GetParentIdsByResourceQuery(qint64 resourceId, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_resourceId(resourceId)
{ }

QCoro::Task<QList<std::pair<qint64, qint64>>> GetParentIdsByResourceQuery::get()
{
    const QList<QVariantMap> rows = co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Resources_Objects"), { QStringLiteral("object_id"), QStringLiteral("object_type") },
        { .where = QStringLiteral("\"Resources_Objects\".\"resource_id\" = ?"),
          .whereArgs = { m_resourceId } }));
    QList<std::pair<qint64, qint64>> parents;
    parents.reserve(rows.size());
    for (const QVariantMap &row : rows)
        parents.append({ row.value(QStringLiteral("object_id")).toLongLong(),
                         row.value(QStringLiteral("object_type")).toLongLong() });
    co_return parents;
}

SaveResourceRelationQuery::SaveResourceRelationQuery(qint64 resourceId, qint64 objectId, int objectType,
                                                     DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_resourceId(resourceId)
    , m_objectId(objectId)
    , m_objectType(objectType)
{ }

QCoro::Task<> SaveResourceRelationQuery::exec()
{
    co_await executor.execute(TaskResourceLinks::addition(m_resourceId, m_objectId, m_objectType));
}

DeleteResourceRelationQuery::DeleteResourceRelationQuery(qint64 resourceId, qint64 objectId, int objectType,
                                                         DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_resourceId(resourceId)
    , m_objectId(objectId)
    , m_objectType(objectType)
{ }

QCoro::Task<> DeleteResourceRelationQuery::exec()
{
    co_await executor.rawUpdate(TaskResourceLinks::removal(m_resourceId, m_objectId, m_objectType));
}
