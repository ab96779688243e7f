/*
 * Turns stored attachment records into containers that pair each record with its decoded metadata
 * and what the file store knows of the file. A single record asks the store directly, while a list
 * is matched against one listing of the store. Both list overloads end in the same synchronous
 * step, which sorts the bare records first and then decodes them, so the containers come out in
 * their final order. Sorting computes one key per record and then moves the records into place.
 */
#include "features/shared/files/resource_containers.h"

#include "core/common/run_off_thread.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/file_storage/file_storage_exceptions.h"

#include <QtCore/QHash>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <optional>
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
    // A refused name forces isLocal to false whatever fileExists answered, and leaves the path at
    // its default. Other exceptions pass on to the caller.
    try {
        container.fileData.path = co_await storage->getFilePath(storedName);
    } catch (const UnsafeFileNameException &) {
        refused = true;
    }
    if (refused)
        container.isLocal = false;
    // Moved last, because the file fields above are read from this record.
    container.resource = std::move(resource);
    co_return container;
}

namespace {

// Seconds since the epoch of many date-times. A local date-time asks the time zone on every
// conversion; its wall-clock date and time do not. So the zone is asked twice per local day (its
// offset at the start and at the end): a day without a clock change turns its wall-clock times into
// seconds with that one offset, a day with one converts each of its values.
class EpochSeconds
{
public:
    qint64 of(const QDateTime &value)
    {
        // Values that are not local time, and invalid ones, bypass the cache: the offsets in it
        // hold for local days only.
        if (value.timeSpec() != Qt::LocalTime || !value.isValid())
            return value.toSecsSinceEpoch();
        const QDate day = value.date();
        auto offset = m_dayOffsets.constFind(day.toJulianDay());
        if (offset == m_dayOffsets.constEnd()) {
            const int first = QDateTime(day, QTime(0, 0)).offsetFromUtc();
            const int last = QDateTime(day, QTime(23, 59, 59)).offsetFromUtc();
            offset =
                m_dayOffsets.insert(day.toJulianDay(), first == last ? std::optional(first) : std::nullopt);
        }
        if (!*offset)
            return value.toSecsSinceEpoch();
        static const qint64 epochDay = QDate(1970, 1, 1).toJulianDay();
        // With an offset of 3600, 1970-01-02 00:30 local gives 1 * 86400 + 1800 = 88200, and 88200
        // - 3600 = 84600 seconds since the epoch.
        const qint64 wallClock =
            (day.toJulianDay() - epochDay) * 86400 + value.time().msecsSinceStartOfDay() / 1000;
        return wallClock - **offset;
    }

private:
    // Keyed by Julian day. An entry holding no offset marks a day whose offset changes, so that
    // day is not examined again either.
    QHash<qint64, std::optional<int>> m_dayOffsets;
};

} // namespace

void ResourceContainers::sortNewestFirst(QList<QVResource> &resources, Date date)
{
    // Pairs of seconds and original index. Sorting these leaves the records untouched until their
    // final places are known.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(resources.size()));
    EpochSeconds epochSeconds;
    for (qsizetype i = 0; i < resources.size(); ++i) {
        const QVResource &resource = resources.at(i);
        order.emplace_back(
            epochSeconds.of(date == Date::creation ? resource.creationDate : resource.changedDate), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    // The records are moved into place along the cycles of the order: a second list of many
    // thousands of records would be that much fresh memory.
    std::vector<bool> placed(order.size(), false);
    for (qsizetype start = 0; start < qsizetype(order.size()); ++start) {
        if (placed[size_t(start)])
            continue;
        // Lifting the first record out frees its slot, and each slot is then filled from the index
        // that order names. Dates 10, 30, 20 give the source indexes 1, 2, 0: record 1 moves to
        // slot 0, record 2 to slot 1, and the lifted record 0 closes the cycle in slot 2. The
        // placed flags keep a finished cycle from being run again.
        QVResource first = std::move(resources[start]);
        for (qsizetype at = start;;) {
            placed[size_t(at)] = true;
            const qsizetype from = order[size_t(at)].second;
            if (from == start) {
                resources[at] = std::move(first);
                break;
            }
            resources[at] = std::move(resources[from]);
            at = from;
        }
    }
}

namespace {

// Lists of up to this many attachments are decoded where they are asked for; a thread hop costs
// more than their decoding.
constexpr qsizetype kDecodedInPlace = 256;

// Wraps records already at hand in a task, so that both buildAll overloads share one path.
QCoro::Task<QList<QVResource>> readyList(QList<QVResource> resources)
{
    co_return resources;
}

} // namespace

QList<ResourceFileContainer> ResourceContainers::decodeAll(QList<QVResource> resources,
                                                           std::optional<Date> newestFirst,
                                                           const FileStorage::Listing &files)
{
    if (newestFirst)
        sortNewestFirst(resources, *newestFirst);
    QList<ResourceFileContainer> containers;
    containers.reserve(resources.size());
    for (QVResource &resource : resources) {
        QVFileResource::Fields file = QVFileResource::decode(resource.metaData);
        ResourceFileContainer container;
        // The lookup needs the stored name, so it must come before that name is moved into the
        // container below.
        FileStorage::StoredFileState stored = files.describe(file.originalFileName);
        container.isLocal = stored.exists;
        if (stored.path)
            container.fileData.path = std::move(*stored.path);
        container.fileData.fileName = std::move(file.fileName);
        container.fileData.originalFileName = std::move(file.originalFileName);
        container.fileData.fileSize = file.fileSize;
        container.resource = std::move(resource);
        containers.append(std::move(container));
    }
    return containers;
}

QCoro::Task<QList<ResourceFileContainer>> ResourceContainers::buildAll(std::shared_ptr<FileStorage> storage,
                                                                       QList<QVResource> resources,
                                                                       std::optional<Date> newestFirst)
{
    return buildAll(std::move(storage), readyList(std::move(resources)), newestFirst);
}

QCoro::Task<QList<ResourceFileContainer>> ResourceContainers::buildAll(std::shared_ptr<FileStorage> storage,
                                                                       QCoro::Task<QList<QVResource>> reading,
                                                                       std::optional<Date> newestFirst)
{
    // A QCoro task starts running when it is called, so the listing is under way before the
    // records are awaited. Awaiting it here instead would make the two waits follow each other.
    QCoro::Task<std::shared_ptr<const FileStorage::Listing>> listing = storage->listFiles();
    QList<QVResource> resources = co_await std::move(reading);
    const std::shared_ptr<const FileStorage::Listing> files = co_await std::move(listing);
    if (resources.size() <= kDecodedInPlace)
        co_return decodeAll(std::move(resources), newestFirst, *files);
    // Lists of 257 records or more go to another thread. The lambda owns the records and shares
    // the listing, so both stay alive while it runs; it is mutable because it moves the records
    // out.
    co_return co_await runOffThread([resources = std::move(resources), newestFirst, files]() mutable {
        return decodeAll(std::move(resources), newestFirst, *files);
    });
}
