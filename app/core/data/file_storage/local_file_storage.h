#pragma once

#include "core/domain/file_storage/file_storage.h"

#include <QtCore/QStringList>

class StorageFolder;

// The attachment store of the desktop: the folder "storage" in the application-support folder.
// One instance per process; members are called from the UI thread, the file work runs on worker
// threads.
class LocalFileStorage : public FileStorage
{
public:
    // `appSupportFolder`: the folder that holds "storage"; empty means the application-support
    // folder of the user.
    explicit LocalFileStorage(QString appSupportFolder = {});
    ~LocalFileStorage() override;

    QCoro::Task<QString> getFilePath(QString name) override;
    QCoro::Task<bool> fileExists(QString name) override;
    QCoro::Task<QList<StoredFileState>> describeFiles(QStringList names) override;
    QCoro::Task<std::shared_ptr<const Listing>> listFiles() override;
    QCoro::Task<qint64> getFileLength(QString name) override;
    QCoro::Task<std::optional<QString>> saveToStorage(PlatformFileData file) override;
    QCoro::Task<std::optional<ImportedFile>> importToStorage(PlatformFileData file) override;
    QCoro::Task<> saveToStorageAsync(QString name, ChunkWritten onChunkWritten, ByteStream stream) override;
    ByteStream getFileStream(QString name) override;
    QCoro::Task<> rename(QString newName, QString oldName) override;
    QCoro::Task<> removeFromStorage(PlatformFileData file) override;
    QCoro::Task<> removeAll() override;
    QCoro::Task<bool> hasImages() override;
    QCoro::Task<bool> hasAudio() override;
    QCoro::Task<bool> hasVideos() override;
    QCoro::Task<bool> hasFiles() override;

    // The stored names whose files are being written right now (downloads and copies), in the
    // order the writes started.
    const QStringList &namesBeingWritten() const { return m_namesBeingWritten; }

private:
    StorageFolder folder() const;
    QCoro::Task<QStringList> storedNames();
    QCoro::Task<std::optional<ImportedFile>> copyIn(PlatformFileData file, bool withDigest);

    QString m_appSupportFolder;
    QStringList m_namesBeingWritten;
};
