/*
 * Loads one task's attachments of a single kind: the records are read by parent, turned into
 * containers by their change date, and stripped of the original file name before they are
 * returned.
 */
#include "features/lists/files/get_resource_file_list_use_case.h"

#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "features/shared/files/resource_containers.h"

#include <algorithm>

GetResourceFileListUseCase::GetResourceFileListUseCase(FilesDependencies services)
    : m_services(std::move(services))
{ }

QCoro::Task<QList<ResourceFileContainer>> GetResourceFileListUseCase::call(ResourceListType listType,
                                                                           qint64 taskInternalId) const
{
    const QList<QVResourceType> kinds = resourceTypesOf(listType);
    // Only a list type that stands for exactly one kind goes on, so `kinds.first()` below exists
    // and covers the whole request. Others end here before the repository is asked.
    if (kinds.size() != 1)
        co_return QList<ResourceFileContainer> {};
    const FilesDependencies services = m_services;
    QList<QVResource> found = co_await services.transactions->repositories().resources().getResourcesByParent(
        taskInternalId, QVObjectType::task, kinds.first());
    QList<ResourceFileContainer> containers = co_await ResourceContainers::buildAll(
        services.storage, std::move(found), ResourceContainers::Date::change);
    // The stored name stays reachable through the record's metadata.
    for (ResourceFileContainer &container : containers)
        container.fileData.originalFileName.reset();
    co_return containers;
}
