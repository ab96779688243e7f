#include "core/data/datasource/data_source_resources.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/data/database/resource_queries.h"
#include "core/domain/model/qv_resource.h"

using query_support::enumCodes;

namespace {

constexpr int kTask = enumCode(QVObjectType::task);

std::optional<QList<int>> typeCodes(const std::optional<QList<QVResourceType>> &types)
{
    if (!types)
        return std::nullopt;
    return enumCodes(*types);
}

} // namespace

QCoro::Task<QList<QVResource>> DataSourceResources::getResourcesByParent(qint64 objectId,
                                                                         QVObjectType objectType,
                                                                         std::optional<QVResourceType> type)
{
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
    GetResourcesSizeQuery query(enumCodes(states), executor(), enumCode(type));
    const QList<QVResource> resources = ObjectGetter<QVResource>::toObjects(co_await query.get());
    qint64 size = 0;
    for (const QVResource &resource : resources)
        size += QVFileResource(resource).fileSize();
    co_return size;
}

QCoro::Task<qint64> DataSourceResources::getResourceCount(QList<QVObjectState> states, QVResourceType type)
{
    ResourceCountQuery query(enumCodes(states), executor(), enumCode(type));
    co_return co_await query.get();
}

QCoro::Task<qint64> DataSourceResources::getResourceCountByParent(qint64 objectId, QVObjectType objectType,
                                                                  QList<QVObjectState> states)
{
    Q_UNUSED(objectType)
    ResourceCountByParentQuery query(objectId, enumCodes(states), executor());
    co_return co_await query.get();
}
