/*
 * Reads attachments, totals their sizes and counts, and maintains their links to tasks. Most
 * methods translate enums into stored codes and leave the SQL to a query class, while the size and
 * count totals share a statement built here. Single-type totals go through the versions for
 * several types, so both follow the same rules. The read of which tasks have attachments is the
 * one that uses the kept results.
 */
#include "core/data/datasource/data_source_resources.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/data/database/resource_queries.h"
#include "core/data/database/tasks_with_resources_query.h"
#include "core/domain/model/qv_resource.h"

using query_support::enumCodes;

namespace {

// Links are saved under this code whatever object type the caller names.
constexpr int kTask = enumCode(QVObjectType::task);

// Keeps "no types given" apart from an empty list: a missing optional stays missing and does not
// become a list without entries.
std::optional<QList<int>> typeCodes(const std::optional<QList<QVResourceType>> &types)
{
    if (!types)
        return std::nullopt;
    return enumCodes(*types);
}

// `select` (the columns and FROM) over the attachments in one of `states` and of one of the types.
SqlStatement byStatesAndTypes(const QString &select, const QList<QVObjectState> &states,
                              const QList<int> &types)
{
    // An empty state list is refused before any SQL is built. The list of types has no such check
    // here.
    if (states.isEmpty())
        throw StateListEmptyError();
    SqlStatement statement { select + QStringLiteral(" WHERE \"state\" IN "), {} };
    // `append` adds the list to the statement built so far. The states must come before the types,
    // in the order in which the SQL text names them.
    query_support::append(statement, query_support::inList(enumCodes(states)));
    statement.sql += QStringLiteral(" AND \"type\" IN ");
    query_support::append(statement, query_support::inList(types));
    return statement;
}

} // namespace

QCoro::Task<QList<QVResource>> DataSourceResources::getResourcesByParent(qint64 objectId,
                                                                         QVObjectType objectType,
                                                                         std::optional<QVResourceType> type)
{
    // The object id alone selects the links, so passing another object type does not change the
    // result.
    Q_UNUSED(objectType)
    GetResourcesByParentQuery query(objectId, executor(),
                                    type ? std::optional<int>(enumCode(*type)) : std::optional<int>());
    co_return co_await query.resources();
}

QCoro::Task<> DataSourceResources::saveResourceRelation(qint64 objectId, QVObjectType objectType,
                                                        qint64 resourceId)
{
    Q_UNUSED(objectType)
    SaveResourceRelationQuery query(resourceId, objectId, kTask, executor());
    co_await query.exec();
}

QCoro::Task<> DataSourceResources::deleteResourceRelation(qint64 objectId, QVObjectType objectType,
                                                          qint64 resourceId)
{
    // Here the caller's object type does go into the query, unlike in `saveResourceRelation`,
    // which stores the task code. Pass task to address the links saved there.
    DeleteResourceRelationQuery query(resourceId, objectId, enumCode(objectType), executor());
    co_await query.exec();
}

QCoro::Task<QList<std::pair<qint64, QVObjectType>>>
DataSourceResources::getParentIdsByResource(qint64 resourceId)
{
    GetParentIdsByResourceQuery query(resourceId, executor());
    const QList<std::pair<qint64, qint64>> links = co_await query.get();
    QList<std::pair<qint64, QVObjectType>> parents;
    parents.reserve(links.size());
    // The query returns the type as a plain number, which is turned back into the enum for each
    // link. An attachment without links gives an empty list.
    for (const auto &[objectId, type] : links)
        parents.append({ objectId, enumFromCode<QVObjectType>(type) });
    co_return parents;
}

QCoro::Task<QList<QVResource>>
DataSourceResources::getResourcesByFileFolderUuid(QString fileFolderUuid,
                                                  std::optional<QList<QVResourceType>> types)
{
    GetResourcesQuery query =
        GetResourcesQuery::byFileFolder(std::move(fileFolderUuid), typeCodes(types), executor());
    co_return co_await query.resources();
}

QCoro::Task<QList<QVResource>>
DataSourceResources::getRootResources(std::optional<QList<QVResourceType>> types)
{
    GetResourcesQuery query = GetResourcesQuery::rootObjects(typeCodes(types), executor());
    co_return co_await query.resources();
}

QCoro::Task<QList<QVResource>> DataSourceResources::getResourcesByTypes(QList<QVObjectState> states,
                                                                        QList<QVResourceType> types)
{
    GetResourcesByTypesQuery query(enumCodes(types), executor(), enumCodes(states));
    co_return co_await query.resources();
}

QCoro::Task<QList<QVResource>> DataSourceResources::getResourcesByType(QList<QVObjectState> states,
                                                                       QVResourceType type)
{
    GetResourcesByTypeQuery query(enumCode(type), executor(), enumCodes(states));
    co_return co_await query.resources();
}

QCoro::Task<qint64> DataSourceResources::getResourceSize(QList<QVObjectState> states, QVResourceType type)
{
    // One type goes in, so the list holds one total and `value(0)` picks it. An empty state list
    // fails here as well, since the shared statement refuses it.
    co_return (co_await getResourceSizes(std::move(states), { type })).value(0);
}

QCoro::Task<qint64> DataSourceResources::getResourceCount(QList<QVObjectState> states, QVResourceType type)
{
    // Works as `getResourceSize` does, through the count of several types.
    co_return (co_await getResourceCounts(std::move(states), { type })).value(0);
}

QCoro::Task<QList<qint64>> DataSourceResources::getResourceSizes(QList<QVObjectState> states,
                                                                 QList<QVResourceType> types)
{
    // The codes stand in the same order as `types`, so a code's position here is also the position
    // of its total.
    const QList<int> typeList = enumCodes(types);
    SqlStatement statement =
        byStatesAndTypes(QStringLiteral("SELECT \"type\", \"metadata\" FROM \"Resource\""), states, typeList);
    // Each row is cut down to its type and size while it is read, so the metadata texts are not
    // collected for the whole result.
    const QList<std::pair<int, qint64>> sizes =
        co_await executor().readRows<std::pair<int, qint64>>(std::move(statement), [](const SqlRow &row) {
            // Only the size is looked at; missing or broken metadata fails the read.
            const QVFileResource file(QVResource(QVResourceType::file, QDateTime(),
                                                 row.isNull(1) ? QString() : row.text(1), std::nullopt));
            return std::pair(int(row.int64(0)), file.fileSize());
        });
    // Starting every total at zero gives a type without attachments the value 0, though no row
    // mentions it.
    QList<qint64> totals(types.size(), 0);
    // With the codes 3 and 1 and the rows (1, 100), (3, 40), (1, 50), the totals become 40 and
    // 150. The statement selects only listed types, so `indexOf` finds a position. It finds the
    // first one, so a type listed twice has its sum at the first place and 0 at the second.
    for (const auto &[type, size] : sizes)
        totals[typeList.indexOf(type)] += size;
    co_return totals;
}

QCoro::Task<QList<qint64>> DataSourceResources::getResourceCounts(QList<QVObjectState> states,
                                                                  QList<QVResourceType> types)
{
    const QList<int> typeList = enumCodes(types);
    SqlStatement statement =
        byStatesAndTypes(QStringLiteral("SELECT \"type\", COUNT(*) FROM \"Resource\""), states, typeList);
    // The grouping has to follow the WHERE clause, so it is added once the shared helper has
    // finished the statement. It gives one row for each type that has attachments in the states.
    statement.sql += QStringLiteral(" GROUP BY \"type\"");
    const QList<std::pair<int, qint64>> counts = co_await executor().readRows<std::pair<int, qint64>>(
        std::move(statement), [](const SqlRow &row) { return std::pair(int(row.int64(0)), row.int64(1)); });
    QList<qint64> totals(types.size(), 0);
    // Rows arrive in no promised order, so each count is placed by its type's position, not by its
    // row number.
    for (const auto &[type, count] : counts)
        totals[typeList.indexOf(type)] += count;
    co_return totals;
}

QCoro::Task<qint64> DataSourceResources::getResourceCountByParent(qint64 objectId, QVObjectType objectType,
                                                                  QList<QVObjectState> states)
{
    Q_UNUSED(objectType)
    ResourceCountByParentQuery query(objectId, enumCodes(states), executor());
    co_return co_await query.get();
}

QCoro::Task<QSet<qint64>> DataSourceResources::getTaskIdsWithResources(QList<qint64> taskIds)
{
    const DbExecutor current = executor();
    // The key and the size check both need the ids, so they come before the move into the query.
    // The read names the link table and the attachment table as the ones its kept result depends
    // on.
    const KeptTableRead<QSet<qint64>> kept = m_kept.read<QSet<qint64>>(
        current, QStringLiteral("tasks with resources:") + KeptReads::keyOf(taskIds),
        { QStringLiteral("Resources_Objects"), QStringLiteral("Resource") },
        taskIds.size() <= KeptReads::kMaxIds);
    // An empty set is a valid kept result: the optional tells whether something was found, not
    // whether any task has attachments.
    if (std::optional<QSet<qint64>> found = kept.find())
        co_return std::move(*found);
    TasksWithResourcesQuery query(std::move(taskIds), current);
    // `keep` stores the fresh set and also supplies the return value.
    co_return kept.keep(co_await query.get());
}
