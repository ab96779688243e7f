/*
 * Keeps attachments as files in one "storage" folder: the coroutines hand their disk work to
 * worker threads and keep the list of names still being written to themselves. An import reserves
 * a free name by creating an empty file, lists the name, fills the file and takes the name off
 * again, while a stream is written under the exact name it was given. Existence checks and
 * listings treat a listed name as absent, so a half-written file is not taken for a stored one.
 * Errors are carried as exception pointers past the cleanup, because a catch block cannot wait for
 * a coroutine.
 */
#include "core/data/file_storage/local_file_storage.h"

#include "core/common/run_off_thread.h"
#include "core/data/file_storage/sha256.h"
#include "core/data/file_storage/storage_folder.h"
#include "core/domain/file_storage/file_storage_exceptions.h"
#include "core/domain/util/app_support_directory.h"
#include "core/domain/util/file_system_helper.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

// One piece of a stream that is read; each piece costs its own trip to a worker thread.
constexpr qint64 chunkSize = 256 * 1024;
// Large enough that a copy costs about what the file system's own copy does.
constexpr qint64 copyBlockSize = 4 * 1024 * 1024;
// What one call of the kernel's copy moves: small enough that the digest follows closely.
constexpr qint64 kernelCopyStep = 16 * 1024 * 1024;
// Beyond this many taken variants of one name something else is wrong.
constexpr int maxNameVariants = 10000;

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    // The three-argument form of arg fills all the places in one pass, so a path that itself
    // contains "%3" is left as it is.
    throw FileStorageException(QStringLiteral("%1 %2: %3").arg(what, path, reason));
}

// The n-th candidate for a stored name: the name itself, then "stem (2).ext", "stem (3).ext", ...
QString nameVariant(const QString &name, int n)
{
    if (n == 1)
        return name;
    // Only the last dot counts, and not one at the very start: "report.tar.gz" becomes "report.tar
    // (2).gz", while ".profile" has no extension and becomes ".profile (2)".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    const QString stem = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
}

// Creates an empty file under the first free variant of `name` and answers that variant; none
// when the source file is missing. The exclusive creation makes the choice safe against every
// other writer of the folder.
std::optional<QString> reserveName(const StorageFolder &storage, const QString &source, const QString &name,
                                   const QStringList &busy)
{
    // Checked before anything is created, so a missing source leaves no empty file behind.
    if (!QFileInfo(source).isFile())
        return std::nullopt;
    storage.ensureExists();
    for (int n = 1; n <= maxNameVariants; ++n) {
        const QString candidate = nameVariant(name, n);
        // A stream lists its name before its file is opened, so a name can be taken while the
        // folder does not show it yet.
        if (busy.contains(candidate))
            continue;
        const QString path = storage.checkedPathOf(candidate);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // The open failed. If something stands at the path, the name is merely taken and the next
        // variant is tried; a link whose target is gone needs its own test, since exists() follows
        // links. If nothing stands there, the cause is another one, such as a folder that may not
        // be written, and trying further names would not help.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            fail(QStringLiteral("Cannot create"), path, file.errorString());
    }
    fail(QStringLiteral("No free name for"), storage.pathOf(name),
         QStringLiteral("too many files of that name"));
}

// How far a copy has come, shared by the thread that copies and the one that digests the copy.
class CopyProgress
{
public:
    void advance(qint64 length)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_copied += length;
        }
        // Notified after the lock is released, so that the woken thread does not run straight into
        // it. One notification is enough, as a single thread waits.
        m_changed.notify_one();
    }
    // Has to be called after a failed copy too: without it the digesting thread would wait for
    // more bytes for ever, and copyFile would wait for that thread.
    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_one();
    }
    // The bytes copied so far, once they are more than `done` or the copy has ended.
    qint64 waitBeyond(qint64 done)
    {
        std::unique_lock lock(m_mutex);
        // The condition is tested before the first wait, so progress made earlier is not missed.
        // An answer equal to `done` means that the copy has ended with nothing left to read; if it
        // ends with bytes still unread, the first answer is larger and only the next call answers
        // `done`.
        m_changed.wait(lock, [this, done] { return m_copied > done || m_finished; });
        return m_copied;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both values are read and written only under the mutex. The count only grows, because each
    // step reported is longer than 0.
    qint64 m_copied = 0;
    bool m_finished = false;
};

// Digests `target` as far as it has been copied, until the copy ends. Reading back what was written
// digests the stored bytes themselves, and the page cache answers the reads.
void digestGrowingFile(const QString &target, CopyProgress &progress, Sha256 &hash)
{
    // A handle of its own, with its own read position. The file is there already, since copyFile
    // opens it for writing before it starts this thread.
    QFile copy(target);
    if (!copy.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("Cannot read"), target, copy.errorString());
    QByteArray block(copyBlockSize, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 copied = progress.waitBeyond(done);
        if (copied <= done)
            return;
        while (done < copied) {
            // Never reads past what has been announced. A step of 16 MiB from the kernel's copy is
            // taken in reads of at most 4 MiB, four of them when each is full. An end of file
            // before `copied` means that the copy is shorter than reported, which is a failure.
            const qint64 length = copy.read(block.data(), std::min(copyBlockSize, copied - done));
            if (length <= 0)
                fail(QStringLiteral("Cannot read"), target, copy.errorString());
            hash.add(block.constData(), length);
            done += length;
        }
    }
}

// Copies the content of `in` to `out`, telling `progress` of every step: by the kernel where the
// file systems allow it (the bytes never pass through this process), else in blocks read once.
qint64 copyContent(QFile &in, QFile &out, CopyProgress &progress)
{
    qint64 copied = 0;
#ifdef Q_OS_LINUX
    for (;;) {
        // With null offsets the call uses and moves the positions of both descriptors, so each
        // turn carries on where the last one stopped.
        const ssize_t length =
            ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, size_t(kernelCopyStep), 0);
        if (length > 0) {
            copied += length;
            progress.advance(length);
            continue;
        }
        // A signal interrupted the call before it moved any bytes, so the same step is simply
        // tried again.
        if (length < 0 && errno == EINTR)
            continue;
        // Some file systems answer an immediate end (or refuse) for files they could copy by hand.
        const bool refused = length < 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL || errno == EPERM);
        if (copied > 0 || (length == 0 && in.size() == 0))
            return copied;
        if (length < 0 && !refused)
            fail(QStringLiteral("Cannot write"), out.fileName(), qt_error_string(errno));
        // Reached only while nothing has been copied, so both files still stand at their beginning
        // and the block loop below copies the whole content.
        break;
    }
#endif
    QByteArray block(copyBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 length = in.read(block.data(), copyBlockSize);
        if (length < 0)
            fail(QStringLiteral("Cannot read"), in.fileName(), in.errorString());
        if (length == 0)
            return copied;
        if (out.write(block.constData(), length) != length)
            fail(QStringLiteral("Cannot write"), out.fileName(), out.errorString());
        copied += length;
        // The output is unbuffered, so the bytes announced here have left this process and the
        // digesting thread can read them back.
        progress.advance(length);
    }
}

// Copies `source` to `target`; with `hash`, a second thread digests the copy while it grows.
// Answers the number of bytes copied.
qint64 copyFile(const QString &source, const QString &target, Sha256 *hash)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("Cannot read"), source, in.errorString());
    QFile out(target);
    // Truncates instead of asking for a new file, because the target already exists as the empty
    // file that reserved its name.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(QStringLiteral("Cannot write"), target, out.errorString());
    // Declared before the future, and therefore destroyed after it: the thread refers to this
    // object, and destroying a future made by std::async waits for its thread to end.
    CopyProgress progress;
    std::future<void> digest;
    if (hash)
        digest = std::async(std::launch::async,
                            [&target, &progress, hash] { digestGrowingFile(target, progress, *hash); });
    std::exception_ptr error;
    qint64 copied = 0;
    try {
        copied = copyContent(in, out, progress);
        if (!out.flush())
            fail(QStringLiteral("Cannot write"), target, out.errorString());
    } catch (...) {
        // Held back instead of thrown on, because the digesting thread must first be told that the
        // copy has ended.
        error = std::current_exception();
    }
    progress.finish();
    if (digest.valid()) {
        try {
            // Waits for the thread and passes on its error. An error of the copy itself takes
            // precedence, as the digest then only covers a part. After this call `hash` belongs to
            // the caller's thread alone.
            digest.get();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
    return copied;
}

// A folder entry's name as the file system compares it.
QString listingKey(const QString &name)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // "Photo.JPG" and "photo.jpg" name the same entry there, so they must give the same key.
    return name.toCaseFolded();
#else
    return name;
#endif
}

void removeIfPresent(const QString &path)
{
    const QFileInfo info(path);
    // The link is asked about first because isFile() follows it: a link whose target is gone is
    // still removed, and removing a link leaves its target alone. A missing path or a folder is
    // passed over without an error.
    if (!info.isSymLink() && !info.isFile())
        return;
    QFile file(path);
    if (!file.remove())
        fail(QStringLiteral("Cannot delete"), path, file.errorString());
}

QString messageOf(const std::exception_ptr &error)
{
    // Throwing the error again is the way to reach its text, as an exception pointer gives no
    // access to the object.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// One listing of the store folder: it answers for every name, only links are looked at one by
// one. Made and asked off the UI thread.
class FolderListing : public FileStorage::Listing
{
public:
    FolderListing(StorageFolder storage, QSet<QString> writing)
        : m_storage(std::move(storage))
        , m_writing(std::move(writing))
    {
        m_storage.ensureExists();
        // Hidden brings in names that start with a dot, and System brings in, on Unix, links whose
        // target is gone. Such a link lands among the links, and describe() then finds no file
        // behind it. Subfolders are left out.
        QDirIterator entries(m_storage.path(), QDir::Files | QDir::Hidden | QDir::System);
        while (entries.hasNext()) {
            entries.next();
            const QFileInfo entry = entries.fileInfo();
            (entry.isSymLink() ? m_links : m_plainFiles).insert(listingKey(entry.fileName()));
        }
    }

    FileStorage::StoredFileState describe(const QString &name) const override
    {
        FileStorage::StoredFileState state;
        // An unsafe name gets the empty state instead of an exception, so one bad name does not
        // spoil the answers for the others.
        if (!StorageFolder::isSafeName(name))
            return state;
        const QString stored = StorageFolder::storedFormOf(name);
        const QString key = listingKey(stored);
        try {
            // What a link points to can differ from what the listing saw, so its path is checked
            // and the file behind it looked up at the time of asking. A refusal ends in the empty
            // state below. A plain file is answered from the set, without touching the disk.
            if (m_links.contains(key)) {
                state.path = m_storage.checkedPathOf(name);
                state.exists = QFileInfo(*state.path).isFile();
            } else {
                state.path = m_storage.pathOf(name);
                state.exists = m_plainFiles.contains(key);
            }
            // A file whose content is still being written keeps its path in the answer but counts
            // as not existing.
            state.exists = state.exists && !m_writing.contains(stored);
        } catch (const UnsafeFileNameException &) {
            state = {};
        }
        return state;
    }

private:
    StorageFolder m_storage;
    QSet<QString> m_writing;
    // Both sets hold keys made by listingKey, so a name has to pass through it before it is looked
    // up.
    QSet<QString> m_plainFiles;
    QSet<QString> m_links;
};

} // namespace

LocalFileStorage::LocalFileStorage(QString appSupportFolder)
    : m_appSupportFolder(std::move(appSupportFolder))
{ }

LocalFileStorage::~LocalFileStorage() = default;

// Worked out before each job starts and captured by value, so the code on the worker threads holds
// no reference to this object.
StorageFolder LocalFileStorage::folder() const
{
    const QString appSupport = m_appSupportFolder.isEmpty() ? getAppSupportDirectory() : m_appSupportFolder;
    return StorageFolder(QDir(appSupport).filePath(QStringLiteral("storage")));
}

// Answers where a file of this name belongs, whether or not it exists; the folder itself is
// created, so the caller can write there.
QCoro::Task<QString> LocalFileStorage::getFilePath(QString name)
{
    co_return co_await runOffThread([storage = folder(), name] {
        storage.ensureExists();
        return storage.checkedPathOf(name);
    });
}

QCoro::Task<bool> LocalFileStorage::fileExists(QString name)
{
    // The list of names being written is read here, before the first suspension, and not on the
    // worker thread: the list has no lock, so the jobs only ever get copies of it.
    if (!StorageFolder::isSafeName(name) || m_namesBeingWritten.contains(StorageFolder::storedFormOf(name)))
        co_return false;
    co_return co_await runOffThread([storage = folder(), name] {
        try {
            return QFileInfo(storage.checkedPathOf(name)).isFile();
        } catch (const UnsafeFileNameException &) {
            return false;
        }
    });
}

QCoro::Task<QList<FileStorage::StoredFileState>> LocalFileStorage::describeFiles(QStringList names)
{
    // Taken before the job starts, so the whole answer rests on the writes that were running at
    // the time of the call.
    QSet<QString> writing(m_namesBeingWritten.cbegin(), m_namesBeingWritten.cend());
    co_return co_await runOffThread(
        [storage = folder(), names = std::move(names), writing = std::move(writing)]() mutable {
            // One pass over the folder serves all the names: asking for 100 names reads the folder
            // once, and only links cost a further look. The states come back in the order of the
            // names, one for each, duplicates included.
            const FolderListing listing(std::move(storage), std::move(writing));
            QList<StoredFileState> states;
            states.reserve(names.size());
            for (const QString &name : std::as_const(names))
                states.append(listing.describe(name));
            return states;
        });
}

QCoro::Task<std::shared_ptr<const FileStorage::Listing>> LocalFileStorage::listFiles()
{
    QSet<QString> writing(m_namesBeingWritten.cbegin(), m_namesBeingWritten.cend());
    co_return co_await runOffThread(
        [storage = folder(), writing = std::move(writing)]() mutable -> std::shared_ptr<const Listing> {
            // The listing is a snapshot: files added or removed later do not show in it, and a
            // name that was being written at the call stays absent for as long as the listing is
            // kept.
            return std::make_shared<const FolderListing>(std::move(storage), std::move(writing));
        });
}

QCoro::Task<qint64> LocalFileStorage::getFileLength(QString name)
{
    co_return co_await runOffThread([storage = folder(), name] {
        const QString path = storage.checkedPathOf(name);
        const QFileInfo info(path);
        // A missing file is an error here, since a length of 0 would look like that of an empty
        // file.
        if (!info.isFile())
            throw StoredFileNotFoundException(
                QStringLiteral("The attachment store has no file %1").arg(path));
        return info.size();
    });
}

QCoro::Task<std::optional<QString>> LocalFileStorage::saveToStorage(PlatformFileData file)
{
    // The same way in as an import, but without the digest, which saves the second thread.
    const std::optional<ImportedFile> stored = co_await copyIn(std::move(file), false);
    co_return stored ? std::optional<QString>(stored->storedName) : std::nullopt;
}

QCoro::Task<std::optional<FileStorage::ImportedFile>> LocalFileStorage::importToStorage(PlatformFileData file)
{
    co_return co_await copyIn(std::move(file), true);
}

QCoro::Task<std::optional<FileStorage::ImportedFile>> LocalFileStorage::copyIn(PlatformFileData file,
                                                                               bool withDigest)
{
    // Comes before the test of the path, so an unsafe name is reported even when there is nothing
    // to copy.
    StorageFolder::checkName(file.fileName);
    if (!file.path)
        co_return std::nullopt;
    const QString source = *file.path;
    const StorageFolder storage = folder();
    const std::optional<QString> storedName = co_await runOffThread(
        [storage, source, name = StorageFolder::storedFormOf(file.fileName), busy = m_namesBeingWritten] {
            return reserveName(storage, source, name, busy);
        });
    if (!storedName)
        co_return std::nullopt;

    // The reserved file stays invisible to `fileExists` until its content is complete.
    m_namesBeingWritten.append(*storedName);
    std::optional<ImportedFile> imported;
    std::exception_ptr error;
    try {
        imported = co_await runOffThread([storage, source, name = *storedName, withDigest] {
            const QString target = storage.checkedPathOf(name);
            try {
                std::optional<Sha256> hash;
                if (withDigest)
                    hash.emplace();
                ImportedFile result;
                result.storedName = name;
                result.size = copyFile(source, target, hash ? &*hash : nullptr);
                if (hash)
                    result.sha256 = hash->hex();
                return result;
            } catch (...) {
                // The handles of copyFile are closed by now. Removing the file frees the reserved
                // name for a later import, and the result is not looked at, so that the caller
                // gets the error of the copy.
                QFile::remove(target);
                throw;
            }
        });
    } catch (...) {
        error = std::current_exception();
    }
    // Done on success and failure alike; a name left in the list would count as absent and be
    // passed over by every later import. Only one entry is removed, so another write listed under
    // the same name keeps its own.
    m_namesBeingWritten.removeOne(*storedName);
    if (error)
        std::rethrow_exception(error);
    co_return imported;
}

QCoro::Task<> LocalFileStorage::saveToStorageAsync(QString name, ChunkWritten onChunkWritten,
                                                   ByteStream stream)
{
    StorageFolder::checkName(name);
    const QString storedName = StorageFolder::storedFormOf(name);
    // Listed before the file is opened, so that an import choosing its name meanwhile avoids this
    // one. The check above comes first because its exception would otherwise leave the name in the
    // list.
    m_namesBeingWritten.append(storedName);

    const StorageFolder storage = folder();
    // Stays null until the target is open, which is how the cleanup knows whether there is a
    // partial file of this call.
    std::shared_ptr<QFile> file;
    std::exception_ptr error;
    try {
        file = co_await runOffThread([storage, storedName] {
            storage.ensureExists();
            auto target = std::make_shared<QFile>(storage.checkedPathOf(storedName));
            if (!target->open(QIODevice::WriteOnly | QIODevice::Truncate))
                fail(QStringLiteral("Cannot write"), target->fileName(), target->errorString());
            return target;
        });
        // Written out by hand because both the start and each step have to be awaited, which a
        // range-based loop does not do. Each chunk is on its way to the file before the next is
        // asked for, so the order is kept and a slow disk slows the source down.
        for (auto chunk = co_await stream.begin(); chunk != stream.end(); co_await ++chunk) {
            const qint64 length = (*chunk).size();
            co_await runOffThread([file, bytes = *chunk] {
                if (file->write(bytes) != bytes.size())
                    fail(QStringLiteral("Cannot write"), file->fileName(), file->errorString());
            });
            // Called after the write has succeeded, outside the worker job. An exception from the
            // callback ends the write and leads to the same cleanup as a disk error.
            if (onChunkWritten)
                onChunkWritten(length);
        }
        co_await runOffThread([file] {
            // This file is buffered, so a full disk may show only now; close() returns nothing
            // that would tell of it.
            if (!file->flush())
                fail(QStringLiteral("Cannot write"), file->fileName(), file->errorString());
            file->close();
        });
    } catch (...) {
        error = std::current_exception();
    }

    if (error) {
        // Only a file this call opened is partial; nothing else of that name is touched.
        std::exception_ptr cleanupError;
        try {
            if (file) {
                co_await runOffThread([storage, storedName, file] {
                    // Closed first, because Windows does not delete a file that is still open.
                    file->close();
                    removeIfPresent(storage.pathOf(storedName));
                });
            }
        } catch (...) {
            cleanupError = std::current_exception();
        }
        // Only after the cleanup, so that the partial file does not show as a stored one while it
        // is being deleted.
        m_namesBeingWritten.removeOne(storedName);
        // Both failures are reported: the text names the two of them, and the first error travels
        // along for callers that need its type.
        if (cleanupError)
            throw PartialFileCleanupException(QStringLiteral("%1; the partial file was not deleted: %2")
                                                  .arg(messageOf(error), messageOf(cleanupError)),
                                              error);
        std::rethrow_exception(error);
    }
    m_namesBeingWritten.removeOne(storedName);
}

namespace {
// Takes its arguments by value: they live in the coroutine for as long as the stream is read,
// which can be long after the call that made it.
FileStorage::ByteStream readChunks(StorageFolder storage, QString name)
{
    std::shared_ptr<QFile> file = co_await runOffThread([storage, name] {
        const QString path = storage.checkedPathOf(name);
        if (!QFileInfo(path).isFile())
            throw StoredFileNotFoundException(
                QStringLiteral("The attachment store has no file %1").arg(path));
        auto source = std::make_shared<QFile>(path);
        if (!source->open(QIODevice::ReadOnly))
            fail(QStringLiteral("Cannot read"), path, source->errorString());
        return source;
    });
    while (true) {
        QByteArray chunk = co_await runOffThread([file] {
            QByteArray bytes = file->read(chunkSize);
            // An empty result stands for the end of the file as well as for an error, and only
            // error() tells them apart. A file of 600 KiB gives chunks of 256, 256 and 88 KiB,
            // then an empty one that ends the stream.
            if (bytes.isEmpty() && file->error() != QFileDevice::NoError)
                fail(QStringLiteral("Cannot read"), file->fileName(), file->errorString());
            return bytes;
        });
        if (chunk.isEmpty())
            break;
        co_yield chunk;
    }
}
} // namespace

FileStorage::ByteStream LocalFileStorage::getFileStream(QString name)
{
    // The folder is settled at the call, while a missing or unreadable file is reported to whoever
    // reads the stream.
    return readChunks(folder(), std::move(name));
}

QCoro::Task<> LocalFileStorage::rename(QString newName, QString oldName)
{
    co_await runOffThread([storage = folder(), newName, oldName] {
        const QString from = storage.checkedPathOf(oldName);
        const QString to = storage.checkedPathOf(newName);
        // A missing source is not an error: nothing is renamed, and the caller is not told.
        if (!QFileInfo(from).isFile() || from == to)
            return;
        QFile file(from);
        // QFile refuses to rename onto an existing file, so a stored file is not overwritten; the
        // call fails instead.
        if (!file.rename(to))
            fail(QStringLiteral("Cannot rename"), from, file.errorString());
    });
}

QCoro::Task<> LocalFileStorage::removeFromStorage(PlatformFileData file)
{
    co_await runOffThread([storage = folder(), file] {
        storage.ensureExists();
        // The path decides when there is one, else the file name. A file that is already gone
        // counts as removed.
        removeIfPresent(file.path ? storage.checkedPath(*file.path) : storage.checkedPathOf(file.fileName));
    });
}

QCoro::Task<> LocalFileStorage::removeAll()
{
    co_await runOffThread([storage = folder()] {
        const QFileInfoList entries =
            QDir(storage.path())
                .entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList failures;
        for (const QFileInfo &entry : entries) {
            QFile file(entry.absoluteFilePath());
            // A file that cannot be deleted does not stop the others from being deleted; all
            // failures are reported together at the end.
            if (!file.remove())
                failures.append(QStringLiteral("%1 (%2)").arg(entry.fileName(), file.errorString()));
        }
        if (!failures.isEmpty())
            fail(QStringLiteral("Cannot delete from"), storage.path(), failures.join(QStringLiteral(", ")));
    });
}

QCoro::Task<QStringList> LocalFileStorage::storedNames()
{
    co_return co_await runOffThread([storage = folder()] {
        // A folder that does not exist yet gives an empty list and is not created.
        return QDir(storage.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    });
}

QCoro::Task<bool> LocalFileStorage::hasImages()
{
    const QStringList names = co_await storedNames();
    // Judged by the names alone; no file is opened. An empty store answers false.
    co_return std::any_of(names.cbegin(), names.cend(), &FileSystemHelper::isImageSupported);
}

QCoro::Task<bool> LocalFileStorage::hasAudio()
{
    const QStringList names = co_await storedNames();
    co_return std::any_of(names.cbegin(), names.cend(), &FileSystemHelper::isAudioSupported);
}

QCoro::Task<bool> LocalFileStorage::hasVideos()
{
    const QStringList names = co_await storedNames();
    co_return std::any_of(names.cbegin(), names.cend(), &FileSystemHelper::isVideoSupported);
}

QCoro::Task<bool> LocalFileStorage::hasFiles()
{
    const QStringList names = co_await storedNames();
    co_return std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
        // Video names are not excluded, so a store that holds only a video can answer true both
        // here and in hasVideos().
        return !FileSystemHelper::isImageSupported(name) && !FileSystemHelper::isAudioSupported(name);
    });
}
