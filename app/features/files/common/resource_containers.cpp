#include "features/files/common/resource_containers.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/file_storage/file_storage_exceptions.h"

QCoro::Task<ResourceFileContainer> ResourceContainers::build(std::shared_ptr<FileStorage> storage,
                                                             QVResource resource)
{
    const QVFileResource file(resource);
    const QString storedName = file.originalFileName();
    ResourceFileContainer container;
    container.fileData.fileName = file.fileName();
    container.fileData.originalFileName = storedName;
    container.fileData.fileSize = file.fileSize();
    container.isLocal = co_await storage->fileExists(storedName);
    bool refused = false;
    try {
        container.fileData.path = co_await storage->getFilePath(storedName);
    } catch (const UnsafeFileNameException &) {
        refused = true;
    }
    if (refused)
        container.isLocal = false;
    container.resource = std::move(resource);
    co_return container;
}
