/*
 * Asks the resource repository for one number per attachment kind, a count or a byte sum, and
 * copies the answer into a result with named fields. Both use cases pass the same two filter
 * lists, and a number's position in the answer is all that ties it to its kind.
 */
#include "features/lists/files/get_resource_count_use_case.h"

#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"

namespace {

const QList<QVObjectState> activeOnly { QVObjectState::active };
// The order matters: both `call` methods read the answer by index, so 0 is files, 1 audio, 2
// images and 3 videos. Moving or inserting a kind here means changing the indexes there too.
const QList<QVResourceType> shownKinds { QVResourceType::file, QVResourceType::audio, QVResourceType::image,
                                         QVResourceType::video };

} // namespace

GetResourceCountUseCase::GetResourceCountUseCase(FilesDependencies services)
    : m_services(std::move(services))
{ }

QCoro::Task<ResourceCountResult> GetResourceCountUseCase::call() const
{
    const FilesDependencies services = m_services;
    ResourceRepository &resources = services.transactions->repositories().resources();
    const QList<qint64> counts = co_await resources.getResourceCounts(activeOnly, shownKinds);
    ResourceCountResult result;
    result.fileCount = counts.at(0);
    result.audioCount = counts.at(1);
    result.imageCount = counts.at(2);
    result.videoCount = counts.at(3);
    co_return result;
}

GetResourceSizeUseCase::GetResourceSizeUseCase(FilesDependencies services)
    : m_services(std::move(services))
{ }

QCoro::Task<ResourceSizeResult> GetResourceSizeUseCase::call() const
{
    const FilesDependencies services = m_services;
    ResourceRepository &resources = services.transactions->repositories().resources();
    const QList<qint64> sizes = co_await resources.getResourceSizes(activeOnly, shownKinds);
    ResourceSizeResult result;
    result.fileBytes = sizes.at(0);
    result.audioBytes = sizes.at(1);
    result.imageBytes = sizes.at(2);
    result.videoBytes = sizes.at(3);
    co_return result;
}
