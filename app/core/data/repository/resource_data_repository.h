/*
 * Declares storage for resources and for the links that tie them to tasks. Links are addressed by
 * numeric ids on both sides, so a resource needs its id before it can be linked, while single
 * resources are looked up by uuid. There is no clock here, in contrast to the project repository.
 */
#pragma once

#include "core/domain/repository/resource_repository.h"

#include <memory>

class DataSource;

// ResourceRepository over the data source.
class ResourceDataRepository final : public ResourceRepository
{
public:
    explicit ResourceDataRepository(std::shared_ptr<DataSource> dataSource);

    // objectType has no effect: the id is taken as that of a task.
    QCoro::Task<QList<QVResource>> getResourcesByParent(qint64 objectId, QVObjectType objectType,
                                                        std::optional<QVResourceType> type) override;
    QCoro::Task<> saveResourceRelation(qint64 objectId, QVObjectType objectType, qint64 resourceId) override;
    // The only method here for which the objectType passed in decides what is affected.
    QCoro::Task<> deleteResourceRelation(qint64 objectId, QVObjectType objectType,
                                         qint64 resourceId) override;
    QCoro::Task<QList<std::pair<qint64, QVObjectType>>> getParentIdsByResource(qint64 resourceId) override;
    QCoro::Task<std::optional<QVResource>> getResource(QString uuid) override;
    QCoro::Task<QList<QVResource>>
    getResourcesByFileFolderUuid(QString fileFolderUuid, std::optional<QList<QVResourceType>> types) override;
    // An empty optional differs from an empty list of types; both reach the data source unchanged.
    QCoro::Task<QList<QVResource>> getRootResources(std::optional<QList<QVResourceType>> types) override;
    // Limited to active resources, as is the variant for a single type.
    QCoro::Task<QList<QVResource>> getResourcesByTypes(QList<QVResourceType> types) override;
    QCoro::Task<QList<QVResource>> getResourcesByType(QVResourceType type) override;
    QCoro::Task<qint64> getResourceSize(QList<QVObjectState> states, QVResourceType type) override;
    QCoro::Task<qint64> getResourceCount(QList<QVObjectState> states, QVResourceType type) override;
    QCoro::Task<QList<qint64>> getResourceSizes(QList<QVObjectState> states,
                                                QList<QVResourceType> types) override;
    QCoro::Task<QList<qint64>> getResourceCounts(QList<QVObjectState> states,
                                                 QList<QVResourceType> types) override;
    QCoro::Task<QSet<qint64>> getTaskIdsWithResources(QList<qint64> taskIds) override;
    // Ignores objectType like getResourcesByParent, but lets the caller choose the states.
    QCoro::Task<qint64> getResourceCountByParent(qint64 objectId, QVObjectType objectType,
                                                 QList<QVObjectState> states) override;
    QCoro::Task<qint64> saveResource(QVResource resource) override;

private:
    // Shared, so other repositories can work on the same data source.
    std::shared_ptr<DataSource> m_dataSource;
};
