#pragma once

#include "core/domain/model/resource_file_container.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>

class FileStorage;

// Builds what lists, pickers and the viewer hold of a stored attachment: the shown name, the stored
// name, the stored file's path and size from its metadata, and whether the store has the file. A
// stored name the store refuses (from the server, say "../x") counts as not on the device and gets
// no path. Fails with ResourceMetaDataException on broken metadata.
class ResourceContainers
{
public:
    static QCoro::Task<ResourceFileContainer> build(std::shared_ptr<FileStorage> storage,
                                                    QVResource resource);
    // The same for many attachments, asking the store once for all of them; in their order.
    static QCoro::Task<QList<ResourceFileContainer>> buildAll(std::shared_ptr<FileStorage> storage,
                                                              QList<QVResource> resources);

    // Sorts newest first by creation or change date, keeping the order of equal dates. Each date
    // becomes seconds once: a local date-time asks the time zone on every conversion.
    enum class Date {
        creation,
        change,
    };
    static void sortNewestFirst(QList<QVResource> &resources, Date date);

private:
    ResourceContainers() = delete;
};
