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

private:
    ResourceContainers() = delete;
};
