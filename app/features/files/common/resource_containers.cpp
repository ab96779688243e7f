/*
 * Turns stored attachment records into containers by combining their metadata with what the file
 * storage knows of the stored name. One record is built with two storage queries, while a list is
 * decoded first and then described in a single query whose answers are matched by position.
 * Sorting is separate and works on the records before they are turned into containers.
 */
#include "features/files/common/resource_containers.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/file_storage/file_storage_exceptions.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    // A refusal overrides the earlier existence answer, and the path was never assigned.
    if (refused)
        container.isLocal = false;
    container.resource = std::move(resource);
    co_return container;
}

void ResourceContainers::sortNewestFirst(QList<QVResource> &resources, Date date)
{
    // Pairs of seconds and original position, so the comparisons below need no date conversion.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(resources.size()));
    for (qsizetype i = 0; i < resources.size(); ++i) {
        const QVResource &resource = resources.at(i);
        order.emplace_back(
            (date == Date::creation ? resource.creationDate : resource.changedDate).toSecsSinceEpoch(), i);
    }
    // Seconds 10, 30, 30 at positions 0, 1, 2 give the order 1, 2, 0: the stable sort keeps the
    // two equal dates as they were.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<QVResource> sorted;
    sorted.reserve(resources.size());
    // Each position occurs exactly once in `order`, so no record is read after it was moved out.
    for (const auto &[seconds, index] : order)
        sorted.append(std::move(resources[index]));
    resources = std::move(sorted);
}

QCoro::Task<QList<ResourceFileContainer>> ResourceContainers::buildAll(std::shared_ptr<FileStorage> storage,
                                                                       QList<QVResource> resources)
{
    QList<ResourceFileContainer> containers;
    containers.reserve(resources.size());
    QStringList storedNames;
    storedNames.reserve(resources.size());
    for (QVResource &resource : resources) {
        // The metadata must be decoded before the record is moved into its container below.
        QVFileResource::Fields file = QVFileResource::decode(resource.metaData);
        ResourceFileContainer container;
        container.fileData.fileName = std::move(file.fileName);
        container.fileData.originalFileName = std::move(file.originalFileName);
        container.fileData.fileSize = file.fileSize;
        // One name is added per container, even if names repeat, because the answers are matched
        // by index.
        storedNames.append(*container.fileData.originalFileName);
        container.resource = std::move(resource);
        containers.append(std::move(container));
    }
    const QList<FileStorage::StoredFileState> states =
        co_await storage->describeFiles(std::move(storedNames));
    // Bounded by both lists: if fewer states come back, the remaining containers keep their
    // default presence and path.
    for (qsizetype i = 0; i < containers.size() && i < states.size(); ++i) {
        containers[i].isLocal = states.at(i).exists;
        // A state without a path leaves the container's path untouched.
        if (states.at(i).path)
            containers[i].fileData.path = *states.at(i).path;
    }
    co_return containers;
}
