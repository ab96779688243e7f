/*
 * Builds and runs the SQL for attachments and their link rows. The four classes that yield
 * attachments share one path: the constructor sets up the object SELECT, statement() adds the
 * condition with its values, and then get() returns row maps while resources() sends the same
 * statement through readResources, which builds each QVResource in the row callback. The count,
 * the parent look-up and the two link writers have no object SELECT and hand their statements
 * straight to the executor. Values must stand in the order of their placeholders.
 */
#include "core/data/database/resource_queries.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/data/database/task_resource_links.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_codes.h"

#include <array>
#include <memory>

using query_support::listArgument;

namespace {

// The object type code that the by-parent read and the count bind next to the object id, so that
// links of other object types with an equal id stay out.
constexpr int kTaskType = 3;

const ObjectTable &resourceTable()
{
    return objectTableOf(QVObjectType::resource);
}

// The link rows of the attachment: `INNER JOIN "Resources_Objects" "rs_objects" ON ...`.
JoinClause linkJoin()
{
    // The conditions below name the link table by this alias, so both must change together. The
    // inner join gives one row per link and none for an attachment without links.
    return { .joinType = JoinType::inner,
             .table = QStringLiteral("Resources_Objects"),
             .alias = QStringLiteral("rs_objects"),
             .column = QStringLiteral("resource_id"),
             .parentColumn = QStringLiteral("internal_id") };
}

// Reads the attachments of an object SELECT of "Resource" on the SQL thread, as the row mapper
// makes them of the same rows; the columns are found by name once.
QCoro::Task<QList<QVResource>> readResources(const DbExecutor &executor, SqlStatement statement)
{
    // These values index both `names` and `shared->columns`, so their order must match the list of
    // names below; `count` is the array size, not a column.
    enum Column { internalId, type, uuid, metadata, creation, changed, state, synced, parent, count };
    struct Shared
    {
        LocalTimeCache times;
        std::array<int, count> columns {};
        bool found = false;
    };
    // Held by shared pointer because column positions and cached times must last from row to row,
    // and must stay common to all copies of the callback.
    auto shared = std::make_shared<Shared>();
    co_return co_await executor.readRows<QVResource>(std::move(statement), [shared](const SqlRow &row) {
        using namespace row_codes;
        // Column names are taken from the first row; a result without rows never gets here.
        if (!shared->found) {
            static const std::array<QLatin1String, count> names {
                QLatin1String("internal_id"), QLatin1String("type"),          QLatin1String("uuid"),
                QLatin1String("metadata"),    QLatin1String("creation_date"), QLatin1String("changed_date"),
                QLatin1String("state"),       QLatin1String("is_synced"),     QLatin1String("parent"),
            };
            // A column the statement lacks keeps -1, which the readers below check before touching
            // the row. If "uuid" stood at positions 2 and 9, the loop would store 2 and then
            // overwrite it with 9.
            shared->columns.fill(-1);
            // Of a repeated name the last column counts, as in a row map.
            for (int c = 0; c < row.columnCount(); ++c)
                for (int n = 0; n < count; ++n)
                    if (row.columnName(c) == names[size_t(n)])
                        shared->columns[size_t(n)] = c;
            shared->found = true;
        }
        const auto column = [&](Column name) { return shared->columns[size_t(name)]; };
        // A missing column reads as 0; a NULL is not checked here but left to row.int64.
        const auto integer = [&](Column name) { return column(name) < 0 ? 0 : row.int64(column(name)); };
        // A missing column and a NULL both give no value, while an empty text remains a value.
        const auto optionalText = [&](Column name) -> std::optional<QString> {
            if (column(name) < 0 || row.isNull(column(name)))
                return std::nullopt;
            return row.text(column(name));
        };
        const LocalTimeCache::Scope scope(shared->times);
        // Missing metadata becomes an empty string, but the parent stays optional, so "no parent"
        // can be told from an empty one.
        QVResource resource(decode<QVResourceType>(integer(type)), instant(integer(creation)),
                            optionalText(metadata).value_or(QString()), optionalText(parent));
        // Without an id in the row the object keeps the internalId it was constructed with.
        if (column(internalId) >= 0 && !row.isNull(column(internalId)))
            resource.internalId = row.int64(column(internalId));
        resource.uuid = optionalText(uuid).value_or(QString());
        resource.state = decode<QVObjectState>(integer(state));
        resource.changedDate = instant(integer(changed));
        resource.isSynced = flag(integer(synced));
        return resource;
    });
}

} // namespace

GetResourcesByParentQuery::GetResourcesByParentQuery(qint64 objectId, DbExecutor executor,
                                                     std::optional<int> type)
    : BaseQuery(std::move(executor))
    , m_objectId(objectId)
    , m_type(type)
{
    // Done in the constructor because statement() is const and only reads the getter.
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

SqlStatement GetResourcesByParentQuery::statement() const
{
    // For object 42 and type 1 the values are 42, 3, 1, in the order of the question marks. The
    // "rs_objects" columns exist only through the join passed to sqlQuery.
    QString where = QStringLiteral("\"rs_objects\".\"object_id\" = ? AND \"rs_objects\".\"object_type\" = ?");
    QVariantList arguments = { m_objectId, kTaskType };
    // Tests whether a type was given, not its value, so type code 0 filters too.
    if (m_type) {
        where += QStringLiteral(" AND \"Resource\".\"type\" = ?");
        arguments.append(*m_type);
    }
    return m_getter.sqlQuery(where, arguments, { linkJoin() });
}

QCoro::Task<QList<QVariantMap>> GetResourcesByParentQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

QCoro::Task<QList<QVResource>> GetResourcesByParentQuery::resources()
{
    co_return co_await readResources(executor, statement());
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
    // A uuid passed here always makes the optional hold a value, even if the string is empty; only
    // rootObjects leaves it unset and so selects the IS NULL branch.
    return GetResourcesQuery(std::move(types), std::move(fileFolderUuid), std::move(executor));
}

GetResourcesQuery GetResourcesQuery::rootObjects(std::optional<QList<int>> types, DbExecutor executor)
{
    return GetResourcesQuery(std::move(types), std::nullopt, std::move(executor));
}

SqlStatement GetResourcesQuery::statement() const
{
    // Only attachments with state 0 are read; callers cannot choose other states here.
    QString where = QStringLiteral("\"Resource\".\"state\" IN (?)");
    QVariantList arguments = { QVariantList { 0 } };
    // Each clause and its value are added together to keep them aligned: with types 1 and 2 and a
    // folder, the placeholders take the states, the type list and the folder's id, in that order.
    if (m_types) {
        where += QStringLiteral(" AND \"Resource\".\"type\" IN (?)");
        arguments.append(listArgument(*m_types));
    }
    // The root case needs its own IS NULL clause, since in SQL `= ?` with a NULL is never true.
    if (m_fileFolderUuid) {
        where += QStringLiteral(" AND \"Resource\".\"parent_id\" = ?");
        arguments.append(query_support::internalIdOf(QStringLiteral("FileFolder"), *m_fileFolderUuid));
    } else {
        where += QStringLiteral(" AND \"Resource\".\"parent_id\" IS NULL");
    }
    return m_getter.sqlQuery(where, arguments);
}

QCoro::Task<QList<QVariantMap>> GetResourcesQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

QCoro::Task<QList<QVResource>> GetResourcesQuery::resources()
{
    co_return co_await readResources(executor, statement());
}

GetResourcesByTypeQuery::GetResourcesByTypeQuery(int type, DbExecutor executor, QList<int> states)
    : BaseQuery(std::move(executor))
    , m_type(type)
    , m_states(std::move(states))
{
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

SqlStatement GetResourcesByTypeQuery::statement() const
{
    // The type fills a plain `= ?`, while the whole state list goes in as one argument for its
    // single IN (?).
    return m_getter.sqlQuery(QStringLiteral("\"Resource\".\"type\" = ? AND \"Resource\".\"state\" IN (?)"),
                             { m_type, listArgument(m_states) });
}

QCoro::Task<QList<QVariantMap>> GetResourcesByTypeQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

QCoro::Task<QList<QVResource>> GetResourcesByTypeQuery::resources()
{
    co_return co_await readResources(executor, statement());
}

GetResourcesByTypesQuery::GetResourcesByTypesQuery(QList<int> types, DbExecutor executor, QList<int> states)
    : BaseQuery(std::move(executor))
    , m_types(std::move(types))
    , m_states(std::move(states))
{
    m_getter.initGetter(resourceTable(), resourceTable().parentTableName);
}

SqlStatement GetResourcesByTypesQuery::statement() const
{
    return m_getter.sqlQuery(QStringLiteral("\"Resource\".\"type\" IN (?) AND \"Resource\".\"state\" IN (?)"),
                             { listArgument(m_types), listArgument(m_states) });
}

QCoro::Task<QList<QVariantMap>> GetResourcesByTypesQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

QCoro::Task<QList<QVResource>> GetResourcesByTypesQuery::resources()
{
    co_return co_await readResources(executor, statement());
}

ResourceCountByParentQuery::ResourceCountByParentQuery(qint64 objectId, QList<int> states,
                                                       DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_objectId(objectId)
    , m_states(std::move(states))
{
    // An empty list is refused before any SQL is built, so get() can rely on at least one state.
    // The check reads the member because the parameter has already been moved from.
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
    // No filter on object type, unlike the task-only reads above, which is why each pair carries
    // the type code beside the id.
    const QList<QVariantMap> rows = co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Resources_Objects"), { QStringLiteral("object_id"), QStringLiteral("object_type") },
        { .where = QStringLiteral("\"Resources_Objects\".\"resource_id\" = ?"),
          .whereArgs = { m_resourceId } }));
    QList<std::pair<qint64, qint64>> parents;
    parents.reserve(rows.size());
    // toLongLong() turns a NULL into 0 instead of failing.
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
    // TaskResourceLinks builds this statement and the one for removal from the same three values,
    // so the form of a link is settled in one place.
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
    // The result of rawUpdate is not passed on, so a caller cannot tell from exec() whether a link
    // was there.
    co_await executor.rawUpdate(TaskResourceLinks::removal(m_resourceId, m_objectId, m_objectType));
}
