#pragma once

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class FileStorage;
class QVResource;

// Removal of the stored files of deleted attachments, after the deletion has been committed.
class StoredFileRemoval
{
public:
    // The stored name of the attachment; none for broken metadata (its file cannot be found).
    static std::optional<QString> storedNameOf(const QVResource &resource);
    // Removes the files; a name the store refuses (it came from outside) is left alone, as is a
    // file that is already gone.
    static QCoro::Task<> remove(std::shared_ptr<FileStorage> storage, QStringList storedNames);

private:
    StoredFileRemoval() = delete;
};
