/*
 * Gathers attachment totals per type, counts in one use case and byte sizes in the other. Each
 * call awaits four repository queries one after another, restricted to active objects, and fills
 * one result field from each. Without a transaction runner the result comes back with its defaults
 * and nothing is queried.
 */
#include "features/files/common/get_resource_count_use_case.h"

#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"

namespace {

const QList<QVObjectState> activeOnly { QVObjectState::active };

} // namespace

GetResourceCountUseCase::GetResourceCountUseCase(FilesServices services)
    : m_services(std::move(services))
{ }

QCoro::Task<ResourceCountResult> GetResourceCountUseCase::call() const
{
    // The copy lives in the coroutine's frame, so the code after each await does not read the use
    // case's member.
    const FilesServices services = m_services;
    // A shell made without storage shows the dashboard empty.
    if (!services.transactions)
        co_return ResourceCountResult {};
    ResourceRepository &resources = services.transactions->repositories().resources();
    ResourceCountResult result;
    // Each query finishes before the next one starts; an exception from one of them ends the call
    // without a result.
    result.fileCount = co_await resources.getResourceCount(activeOnly, QVResourceType::file);
    result.audioCount = co_await resources.getResourceCount(activeOnly, QVResourceType::audio);
    result.imageCount = co_await resources.getResourceCount(activeOnly, QVResourceType::image);
    result.videoCount = co_await resources.getResourceCount(activeOnly, QVResourceType::video);
    co_return result;
}

GetResourceSizeUseCase::GetResourceSizeUseCase(FilesServices services)
    : m_services(std::move(services))
{ }

QCoro::Task<ResourceSizeResult> GetResourceSizeUseCase::call() const
{
    const FilesServices services = m_services;
    // Has to come before the runner is dereferenced below.
    if (!services.transactions)
        co_return ResourceSizeResult {};
    ResourceRepository &resources = services.transactions->repositories().resources();
    ResourceSizeResult result;
    result.fileBytes = co_await resources.getResourceSize(activeOnly, QVResourceType::file);
    result.audioBytes = co_await resources.getResourceSize(activeOnly, QVResourceType::audio);
    result.imageBytes = co_await resources.getResourceSize(activeOnly, QVResourceType::image);
    result.videoBytes = co_await resources.getResourceSize(activeOnly, QVResourceType::video);
    co_return result;
}
