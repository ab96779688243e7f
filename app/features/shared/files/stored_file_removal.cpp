/*
 * Finds the stored name of an attachment and deletes files by such names, treating unreadable
 * metadata and missing files as ordinary outcomes rather than failures.
 */
#include "features/shared/files/stored_file_removal.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/file_storage/file_storage_exceptions.h"
#include "core/domain/model/qv_resource.h"

std::optional<QString> StoredFileRemoval::storedNameOf(const QVResource &resource)
{
    try {
        return QVFileResource(resource).originalFileName();
    } catch (const ResourceMetaDataException &) {
        return std::nullopt;
    }
}

QCoro::Task<> StoredFileRemoval::remove(std::shared_ptr<FileStorage> storage, QStringList storedNames)
{
    for (const QString &name : storedNames) {
        PlatformFileData file;
        file.fileName = name;
        // Caught per name, so a missing second file of three does not keep the third from being
        // removed. Other exceptions end the loop.
        try {
            co_await storage->removeFromStorage(file);
        } catch (const StoredFileNotFoundException &) {
            // refused or already gone: nothing to remove
        }
    }
}
