/*
 * Passes calls about resources and their links to tasks on to the data source. Methods that take
 * an object type differ in whether they honour it, and the lists by type are fixed to active
 * resources, while sizes and counts take their states from the caller. Nothing is cached or
 * combined here, so results and errors are those of the data source.
 */
#include "core/data/repository/resource_data_repository.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_resource.h"

// Links belong to tasks: the object type that callers pass is replaced by task, except for
// unlinking, which removes the links of the type given.

ResourceDataRepository::ResourceDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

// The unnamed parameter is ignored on purpose: numeric ids are looked up as task ids. An empty
// type is passed on as it is.
QCoro::Task<QList<QVResource>>
ResourceDataRepository::getResourcesByParent(qint64 objectId, QVObjectType,
                                             std::optional<QVResourceType> type)
{
    return m_dataSource->getResourcesByParent(objectId, QVObjectType::task, type);
}

// Creates the link for a task even if the caller names another type, so objectId has to be the id
// of a task.
QCoro::Task<> ResourceDataRepository::saveResourceRelation(qint64 objectId, QVObjectType, qint64 resourceId)
{
    return m_dataSource->saveResourceRelation(objectId, QVObjectType::task, resourceId);
}

// Here the caller's type does count. A link saved under another type was stored as a task link, so
// removing it takes the task type: saved with project and id 5, it is stored for task 5.
QCoro::Task<> ResourceDataRepository::deleteResourceRelation(qint64 objectId, QVObjectType objectType,
                                                             qint64 resourceId)
{
    return m_dataSource->deleteResourceRelation(objectId, objectType, resourceId);
}

// Each id comes with its object type, since a number alone does not tell which kind of object it
// belongs to.
QCoro::Task<QList<std::pair<qint64, QVObjectType>>>
ResourceDataRepository::getParentIdsByResource(qint64 resourceId)
{
    return m_dataSource->getParentIdsByResource(resourceId);
}

QCoro::Task<std::optional<QVResource>> ResourceDataRepository::getResource(QString uuid)
{
    return m_dataSource->getObject<QVResource>(std::move(uuid));
}

QCoro::Task<QList<QVResource>>
ResourceDataRepository::getResourcesByFileFolderUuid(QString fileFolderUuid,
                                                     std::optional<QList<QVResourceType>> types)
{
    return m_dataSource->getResourcesByFileFolderUuid(std::move(fileFolderUuid), std::move(types));
}

QCoro::Task<QList<QVResource>>
ResourceDataRepository::getRootResources(std::optional<QList<QVResourceType>> types)
{
    return m_dataSource->getRootResources(std::move(types));
}

// The active state is fixed here, so callers cannot list deleted resources this way.
QCoro::Task<QList<QVResource>> ResourceDataRepository::getResourcesByTypes(QList<QVResourceType> types)
{
    return m_dataSource->getResourcesByTypes({ QVObjectState::active }, std::move(types));
}

QCoro::Task<QList<QVResource>> ResourceDataRepository::getResourcesByType(QVResourceType type)
{
    return m_dataSource->getResourcesByType({ QVObjectState::active }, type);
}

// Unlike the lists by type above, this takes the states from the caller, so a size covers the same
// resources as such a list only when active alone is passed.
QCoro::Task<qint64> ResourceDataRepository::getResourceSize(QList<QVObjectState> states, QVResourceType type)
{
    return m_dataSource->getResourceSize(std::move(states), type);
}

QCoro::Task<qint64> ResourceDataRepository::getResourceCount(QList<QVObjectState> states, QVResourceType type)
{
    return m_dataSource->getResourceCount(std::move(states), type);
}

// Takes several types in one call, which saves the caller a separate query for each.
QCoro::Task<QList<qint64>> ResourceDataRepository::getResourceSizes(QList<QVObjectState> states,
                                                                    QList<QVResourceType> types)
{
    return m_dataSource->getResourceSizes(std::move(states), std::move(types));
}

QCoro::Task<QList<qint64>> ResourceDataRepository::getResourceCounts(QList<QVObjectState> states,
                                                                     QList<QVResourceType> types)
{
    return m_dataSource->getResourceCounts(std::move(states), std::move(types));
}

// Counts for a task whatever type is passed, which keeps it in line with getResourcesByParent;
// change the two together.
QCoro::Task<qint64> ResourceDataRepository::getResourceCountByParent(qint64 objectId, QVObjectType,
                                                                     QList<QVObjectState> states)
{
    return m_dataSource->getResourceCountByParent(objectId, QVObjectType::task, std::move(states));
}

// Writes the resource as given: no change date is stamped and no sync flag is reset here, so the
// caller has to set such fields beforehand.
QCoro::Task<qint64> ResourceDataRepository::saveResource(QVResource resource)
{
    return m_dataSource->saveObject(resource);
}

// The one coroutine among these methods; the others return the data source's task directly. The
// result is passed on unchanged.
QCoro::Task<QSet<qint64>> ResourceDataRepository::getTaskIdsWithResources(QList<qint64> taskIds)
{
    co_return co_await m_dataSource->getTaskIdsWithResources(std::move(taskIds));
}
