#pragma once

#include "core/domain/file_storage/platform_file_data.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The folder that holds the bytes of every attachment, one file per attachment under its stored
// name, without sub-folders. Names are stored names (for an attachment: the "originalFileName" of
// its metadata); a line feed in a name stands for a space.
//
// Stored names come from outside (the server, upload links), so a name that could point outside
// the folder (empty, ".", "..", containing "/", "\" or NUL, absolute) is refused, and every path
// is checked to resolve inside the folder before anything is read, written, renamed or deleted.
// A refused name is a missing file: `fileExists` answers false and every other operation fails
// with `UnsafeFileNameException`, a `StoredFileNotFoundException`.
//
// File errors fail the calls with `FileStorageException`s. All work on files runs off the UI
// thread.
class FileStorage
{
public:
    using ByteStream = QCoro::AsyncGenerator<QByteArray>;
    using ChunkWritten = std::function<void(qint64 chunkLength)>;

    // A stored name's path (none for a refused name) and whether the store holds the file, as
    // `getFilePath` and `fileExists` answer.
    struct StoredFileState
    {
        std::optional<QString> path;
        bool exists = false;
    };

    // A file copied in by `importToStorage`: the name it was stored under, the SHA-256 digest of
    // the bytes copied (64 lower-case hex digits) and their count.
    struct ImportedFile
    {
        QString storedName;
        QString sha256;
        qint64 size = 0;
    };

    virtual ~FileStorage() = default;

    // The path of `name` in the store (the folder is created when missing); says nothing about
    // whether the file exists.
    virtual QCoro::Task<QString> getFilePath(QString name) = 0;
    // Whether the store holds the file; false while a download of that name is being written.
    virtual QCoro::Task<bool> fileExists(QString name) = 0;
    // `getFilePath` and `fileExists` for many names in one pass off the UI thread, in their order.
    virtual QCoro::Task<QList<StoredFileState>> describeFiles(QStringList names) = 0;

    // One listing of the store that answers for any stored name as `describeFiles` does. It may be
    // asked from any thread, so a long list can be read while the store is listed and looked up
    // off the UI thread together with its decoding.
    class Listing
    {
    public:
        virtual ~Listing() = default;
        virtual StoredFileState describe(const QString &name) const = 0;
    };
    // Lists the store off the UI thread; files written from now on until it completes may or may
    // not be in it.
    virtual QCoro::Task<std::shared_ptr<const Listing>> listFiles() = 0;
    // Size of the stored file in bytes; fails with `StoredFileNotFoundException` when missing.
    virtual QCoro::Task<qint64> getFileLength(QString name) = 0;

    // Copies the file at `file.path` into the store under `file.fileName` and completes with the
    // name it was stored under. When that name is taken (by an earlier file or by a copy or
    // download in progress) the file gets a free name of the form "stem (2).ext", "stem (3).ext",
    // ...: two imports never overwrite each other's file, so callers record the returned name.
    // Completes with none, doing nothing, when there is no `path` or no file there.
    virtual QCoro::Task<std::optional<QString>> saveToStorage(PlatformFileData file) = 0;
    // `saveToStorage` that also digests the bytes it copies, in the same single read of the file.
    virtual QCoro::Task<std::optional<ImportedFile>> importToStorage(PlatformFileData file) = 0;

    // Writes `stream` into the store under `name` (replacing a file of that name) chunk by chunk,
    // calling `onChunkWritten` with each chunk's length once it was handed to the file. While it
    // runs, `fileExists(name)` is false. When the stream or the write fails, the partial file is
    // deleted and the call fails with the stream's or the write's error (a
    // `PartialFileCleanupException` when the deletion fails too).
    virtual QCoro::Task<> saveToStorageAsync(QString name, ChunkWritten onChunkWritten,
                                             ByteStream stream) = 0;

    // The stored file's bytes in chunks; iterating fails with `StoredFileNotFoundException` when
    // the file is missing.
    virtual ByteStream getFileStream(QString name) = 0;

    // Renames the stored file `oldName` to `newName` when it exists; otherwise does nothing. An
    // existing file of the new name is not replaced: the call fails.
    virtual QCoro::Task<> rename(QString newName, QString oldName) = 0;

    // Deletes the file at `file.path` when set (it must lie in the store), else the stored file
    // `file.fileName`; does nothing when that file does not exist.
    virtual QCoro::Task<> removeFromStorage(PlatformFileData file) = 0;
    // Deletes every file of the store.
    virtual QCoro::Task<> removeAll() = 0;

    // Whether at least one stored file is a picture, an audio file, a playable video; `hasFiles`:
    // whether one is neither a picture nor an audio file (videos count).
    virtual QCoro::Task<bool> hasImages() = 0;
    virtual QCoro::Task<bool> hasAudio() = 0;
    virtual QCoro::Task<bool> hasVideos() = 0;
    virtual QCoro::Task<bool> hasFiles() = 0;
};
