#pragma once

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/resource_file_container.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Builds what lists, pickers and the viewer hold of a stored attachment: the shown name, the stored
// name, the stored file's path and size from its metadata, and whether the store has the file. A
// stored name the store refuses (from the server, say "../x") counts as not on the device and gets
// no path. Fails with ResourceMetaDataException on broken metadata.
class ResourceContainers
{
public:
    static QCoro::Task<ResourceFileContainer> build(std::shared_ptr<FileStorage> storage,
                                                    QVResource resource);
    // Sorts newest first by creation or change date, keeping the order of equal dates. Each date
    // becomes seconds once: a local date-time asks the time zone on every conversion.
    enum class Date {
        creation,
        change,
    };

    // The same for many attachments, asking the store once for all of them; in their order, or
    // sorted newest first by `newestFirst`. A long list is sorted, decoded and looked up off the UI
    // thread.
    static QCoro::Task<QList<ResourceFileContainer>> buildAll(std::shared_ptr<FileStorage> storage,
                                                              QList<QVResource> resources,
                                                              std::optional<Date> newestFirst = std::nullopt);
    // The same for the records that `reading` (already under way) gives: the store is listed while
    // they are read.
    static QCoro::Task<QList<ResourceFileContainer>> buildAll(std::shared_ptr<FileStorage> storage,
                                                              QCoro::Task<QList<QVResource>> reading,
                                                              std::optional<Date> newestFirst = std::nullopt);
    // The decoding and lookup of `buildAll` in one step on the calling thread, for callers that do
    // more with the list off the UI thread.
    static QList<ResourceFileContainer> decodeAll(QList<QVResource> resources,
                                                  std::optional<Date> newestFirst,
                                                  const FileStorage::Listing &files);
    static void sortNewestFirst(QList<QVResource> &resources, Date date);

private:
    ResourceContainers() = delete;
};
