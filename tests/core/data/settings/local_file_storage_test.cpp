/*
 * Exercises LocalFileStorage against real temporary folders: copying in, importing with a digest,
 * downloading from a stream, reading, renaming, removing and classifying stored files. The fixture
 * keeps the store and the picked source files in separate folders, so the tests can look at the
 * disk directly and compare it with what the storage reports. Coroutine results are awaited one by
 * one, except where copies or a download must overlap with other calls. The last tests pass names,
 * paths and links that lead out of the store and compare snapshots of the surroundings taken
 * before and after.
 */
#include "core/data/file_storage/local_file_storage.h"
#include "core/domain/file_storage/file_storage_exceptions.h"
#include "support/test_support.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

using testing_support::await;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened reads as empty, so only a comparison with non-empty bytes also
// proves that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fatal assertion needs a void function and leaves only this helper, so the calling test
// carries on after a failure. The bytes are flushed when `file` goes out of scope.
void writeAll(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
}

// A byte stream of `chunks`. It waits while `*hold` is set before each chunk after the first,
// and fails after its chunks when `failAtEnd` is set.
FileStorage::ByteStream streamOf(QList<QByteArray> chunks, std::shared_ptr<bool> hold, bool failAtEnd)
{
    // With chunks "abc" and "defg" and `*hold` set, "abc" is yielded at once and "defg" only after
    // the test clears the flag, which is polled every 2 ms. The flag is shared because both the
    // test and the suspended stream use it; a null pointer means no waiting.
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        while (i > 0 && hold && *hold)
            co_await QCoro::sleepFor(2ms);
        co_yield chunks[i];
    }
    // Thrown after the last yield, so the consumer has already received every chunk when the
    // failure arrives.
    if (failAtEnd)
        throw QVException(QStringLiteral("connection lost"));
}

// Runs a stream to its end and joins its chunks. An exception from the stream comes out of this
// call, which the EXPECT_THROW checks rely on; `chunkCount` is then left unwritten.
QByteArray collect(FileStorage::ByteStream stream, int *chunkCount = nullptr)
{
    QByteArray all;
    int count = 0;
    // The lambda captures nothing on purpose: parameters are moved or copied into the coroutine
    // frame, while captures would stay in the closure object. The pointers refer to locals of
    // `collect`, which waits for the coroutine to finish before it returns.
    auto drain = [](FileStorage::ByteStream source, QByteArray *into, int *counted) -> QCoro::Task<> {
        // Both the first chunk and each step to the next may suspend, so begin() and the increment
        // are awaited; a range-based for loop could not do that.
        for (auto chunk = co_await source.begin(); chunk != source.end(); co_await ++chunk) {
            into->append(*chunk);
            ++*counted;
        }
    };
    await(drain(std::move(stream), &all, &count));
    if (chunkCount)
        *chunkCount = count;
    return all;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own empty folders
// and its own storage object.
class LocalFileStorageTest : public ::testing::Test
{
protected:
    // Joins the name as plain text without normalising it, so "../x" gives a path that climbs out
    // of the store; the removal checks use this. Without a name it gives the store's folder.
    QString storagePath(const QString &name = {}) const
    {
        const QString folder = appSupport.filePath(QStringLiteral("storage"));
        return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
    }

    // A picked file outside the store.
    PlatformFileData picked(const QString &name, const QByteArray &contents, const QString &storeAs = {})
    {
        // `path` says where the bytes come from and `fileName` under which name they are to be
        // stored. The two differ when `storeAs` is given, as with "report.pdf" stored as
        // "1700000000_report.pdf".
        const QString path = outside.filePath(name);
        writeAll(path, contents);
        PlatformFileData file;
        file.fileName = storeAs.isEmpty() ? name : storeAs;
        file.path = path;
        return file;
    }

    QStringList storedFiles() const
    {
        // Hidden and system entries are included so that leftovers of a failed or unfinished copy
        // would show up too. A folder that does not exist yet gives an empty list.
        QStringList names = QDir(storagePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // Plain code unit order makes the expected lists predictable: "big (2).bin" comes before
        // "big.bin" because a blank sorts before a dot.
        names.sort();
        return names;
    }

    // The order of these members matters: `storage` is initialised from the path of `appSupport`,
    // so the folder must be declared first. It is also destroyed last, after the storage that
    // works in it.
    testing_support::TempFolder appSupport;
    testing_support::TempFolder outside;
    LocalFileStorage storage { appSupport.path() };
};

TEST_F(LocalFileStorageTest, CopiesInReadsMeasuresRenamesAndRemoves)
{
    // Constructing the storage must not touch the disk. Asking for a path does create the folder,
    // though not the file, and does not require the file to exist.
    EXPECT_FALSE(QDir(storagePath()).exists());
    EXPECT_EQ(await(storage.getFilePath(QStringLiteral("a.txt"))), storagePath(QStringLiteral("a.txt")));
    EXPECT_TRUE(QDir(storagePath()).exists()); // created on first need

    EXPECT_EQ(await(storage.saveToStorage(picked(QStringLiteral("report.pdf"), "pdf bytes",
                                                 QStringLiteral("1700000000_report.pdf")))),
              QStringLiteral("1700000000_report.pdf"));
    EXPECT_TRUE(await(storage.fileExists(QStringLiteral("1700000000_report.pdf"))));
    EXPECT_EQ(await(storage.getFileLength(QStringLiteral("1700000000_report.pdf"))), 9);
    EXPECT_EQ(collect(storage.getFileStream(QStringLiteral("1700000000_report.pdf"))),
              QByteArray("pdf bytes"));
    EXPECT_EQ(readAll(outside.filePath(QStringLiteral("report.pdf"))),
              QByteArray("pdf bytes")); // source kept

    // The new name comes first and the current one second.
    await(storage.rename(QStringLiteral("renamed.pdf"), QStringLiteral("1700000000_report.pdf")));
    EXPECT_EQ(storedFiles(), QStringList { QStringLiteral("renamed.pdf") });
    await(storage.rename(QStringLiteral("other.pdf"), QStringLiteral("missing.pdf"))); // nothing to rename
    EXPECT_EQ(storedFiles(), QStringList { QStringLiteral("renamed.pdf") });

    PlatformFileData stored;
    stored.fileName = QStringLiteral("The report.pdf"); // shown name; the path decides
    stored.path = await(storage.getFilePath(QStringLiteral("renamed.pdf")));
    await(storage.removeFromStorage(stored));
    EXPECT_TRUE(storedFiles().isEmpty());
    await(storage.removeFromStorage(stored)); // already gone: nothing happens

    await(storage.saveToStorage(picked(QStringLiteral("b.wav"), "b")));
    await(storage.saveToStorage(picked(QStringLiteral("c.png"), "c")));
    // With no path set, the name alone selects the stored file, so "b.wav" goes and "c.png" stays.
    PlatformFileData byName;
    byName.fileName = QStringLiteral("b.wav");
    await(storage.removeFromStorage(byName));
    EXPECT_EQ(storedFiles(), QStringList { QStringLiteral("c.png") });
    await(storage.removeAll());
    EXPECT_TRUE(storedFiles().isEmpty());
}

// The import digests what it copies while it copies; the file spans several digest blocks, and the
// digest is checked against an independent implementation.
TEST_F(LocalFileStorageTest, ImportCopiesAndDigestsInOneRead)
{
    // 9 MiB and 5 bytes make 9437189, an odd number, so the last block is a partial one for any
    // even block size. The buffer starts uninitialised and must be filled completely before use.
    QByteArray contents(9 * 1024 * 1024 + 5, Qt::Uninitialized);
    // Neighbouring bytes differ: index 0 gives 0, and index 1 gives 7919 >> 3 = 989, of which the
    // low byte 221 is kept. The product reaches about 7.5e10, beyond 32 bits, hence the qsizetype
    // index.
    for (qsizetype i = 0; i < contents.size(); ++i)
        contents[i] = char((i * 7919) >> 3);
    const PlatformFileData file = picked(QStringLiteral("big.bin"), contents);
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());

    const std::optional<FileStorage::ImportedFile> first = await(storage.importToStorage(file));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->storedName, QStringLiteral("big.bin"));
    EXPECT_EQ(first->sha256, expected);
    EXPECT_EQ(first->size, contents.size());
    EXPECT_EQ(readAll(storagePath(QStringLiteral("big.bin"))), contents);

    // Importing the same content again is not merged with the first copy: it gets a file of its
    // own, with the number placed before the extension.
    const std::optional<FileStorage::ImportedFile> second = await(storage.importToStorage(file));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->storedName, QStringLiteral("big (2).bin")); // never over the first
    EXPECT_EQ(second->sha256, expected);

    // An empty source is a successful import with size 0 and the digest of no bytes, unlike the
    // missing source below, which gives no result at all.
    const std::optional<FileStorage::ImportedFile> empty =
        await(storage.importToStorage(picked(QStringLiteral("empty.txt"), {})));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->sha256,
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(empty->size, 0);

    PlatformFileData missing;
    missing.fileName = QStringLiteral("gone.bin");
    missing.path = outside.filePath(QStringLiteral("gone.bin"));
    EXPECT_FALSE(await(storage.importToStorage(missing)));
    // The failed import must leave no entry behind, so just the three successful ones are listed.
    EXPECT_EQ(storedFiles(),
              (QStringList { QStringLiteral("big (2).bin"), QStringLiteral("big.bin"),
                             QStringLiteral("empty.txt") }));
}

// A source on another file system, which the kernel's own copy may refuse, is copied by hand with
// the same digest.
TEST_F(LocalFileStorageTest, ImportFromAnotherFileSystem)
{
    // /dev/shm is held in memory on Linux and so is normally a different file system from the
    // temporary folders. Where the folder cannot be created the test is skipped rather than
    // failed.
    QTemporaryDir memory(QStringLiteral("/dev/shm/qv_import_XXXXXX"));
    if (!memory.isValid())
        GTEST_SKIP() << "no memory file system";
    // Again an odd length, 5242883 bytes, so a copy loop has to handle a short last read.
    QByteArray contents(5 * 1024 * 1024 + 3, Qt::Uninitialized);
    for (qsizetype i = 0; i < contents.size(); ++i)
        contents[i] = char((i * 31) >> 2);
    PlatformFileData file;
    file.fileName = QStringLiteral("shm.bin");
    file.path = memory.filePath(QStringLiteral("shm.bin"));
    writeAll(*file.path, contents);

    const std::optional<FileStorage::ImportedFile> imported = await(storage.importToStorage(file));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->sha256,
              QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(imported->size, contents.size());
    EXPECT_EQ(readAll(storagePath(QStringLiteral("shm.bin"))), contents);
}

TEST_F(LocalFileStorageTest, MissingFilesAndAbsentSources)
{
    EXPECT_FALSE(await(storage.fileExists(QStringLiteral("nothing.txt"))));
    // Reading a stored file that is missing throws, whereas saving from a source that is missing
    // returns no name. Callers have to handle the two cases differently.
    EXPECT_THROW(await(storage.getFileLength(QStringLiteral("nothing.txt"))), StoredFileNotFoundException);
    EXPECT_THROW(collect(storage.getFileStream(QStringLiteral("nothing.txt"))), StoredFileNotFoundException);

    PlatformFileData noPath;
    noPath.fileName = QStringLiteral("x.txt");
    EXPECT_EQ(await(storage.saveToStorage(noPath)), std::nullopt);
    // This source has a path, but no file was ever created there, as when a picked file vanishes
    // before it is copied.
    PlatformFileData gone = noPath;
    gone.path = outside.filePath(QStringLiteral("deleted-meanwhile.txt"));
    EXPECT_EQ(await(storage.saveToStorage(gone)), std::nullopt);
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(LocalFileStorageTest, LineFeedsInNamesStandForBlanks)
{
    const QString name = QStringLiteral("1700000000_two\nlines.txt");
    // The returned path already carries the blank, and saving returns the changed name as well, so
    // callers should keep what they get back. Looking up the original name still works because it
    // is converted in the same way.
    EXPECT_EQ(await(storage.getFilePath(name)), storagePath(QStringLiteral("1700000000_two lines.txt")));
    EXPECT_EQ(await(storage.saveToStorage(picked(QStringLiteral("src.txt"), "x", name))),
              QStringLiteral("1700000000_two lines.txt"));
    EXPECT_TRUE(await(storage.fileExists(name)));
}

TEST_F(LocalFileStorageTest, ImportsOfTheSameNameKeepEachOthersFiles)
{
    const QString name = QStringLiteral("1700000000_photo.jpg");
    EXPECT_EQ(await(storage.saveToStorage(picked(QStringLiteral("one.jpg"), "first", name))), name);
    EXPECT_EQ(await(storage.saveToStorage(picked(QStringLiteral("two.jpg"), "second", name))),
              QStringLiteral("1700000000_photo (2).jpg"));

    // Two copies in flight at once also end under different names.
    auto third = storage.saveToStorage(picked(QStringLiteral("three.jpg"), "third", name));
    // Started before the third copy is awaited, so both compete for the same free name. Which of
    // them gets which number is left open; only the difference is checked.
    auto fourth = storage.saveToStorage(picked(QStringLiteral("four.jpg"), "fourth", name));
    const QString thirdName = *await(std::move(third));
    const QString fourthName = *await(std::move(fourth));
    EXPECT_NE(thirdName, fourthName);

    // Reading each file under its returned name shows that no copy wrote into another's file.
    EXPECT_EQ(readAll(storagePath(name)), QByteArray("first"));
    EXPECT_EQ(readAll(storagePath(QStringLiteral("1700000000_photo (2).jpg"))), QByteArray("second"));
    EXPECT_EQ(readAll(storagePath(thirdName)), QByteArray("third"));
    EXPECT_EQ(readAll(storagePath(fourthName)), QByteArray("fourth"));
    EXPECT_EQ(storedFiles().size(), 4);

    // Without an extension the number goes to the end of the name.
    const QString plain = QStringLiteral("README");
    await(storage.saveToStorage(picked(QStringLiteral("r1"), "1", plain)));
    EXPECT_EQ(await(storage.saveToStorage(picked(QStringLiteral("r2"), "2", plain))),
              QStringLiteral("README (2)"));
}

TEST_F(LocalFileStorageTest, ADownloadIsHiddenUntilComplete)
{
    const QString name = QStringLiteral("1700000000_movie.mp4");
    auto hold = std::make_shared<bool>(true);
    // Declared before the task because the callback keeps a reference to it; locals are destroyed
    // in reverse order, so the list outlives the download.
    QList<qint64> written;
    auto download = storage.saveToStorageAsync(
        name, [&written](qint64 length) { written.append(length); },
        streamOf({ "abc", "defg" }, hold, false));

    // Runs until the first chunk is reported; the held stream then cannot get further. The
    // assertion is fatal because the checks below make sense only in this state.
    ASSERT_TRUE(testing_support::waitUntil([&written] { return written.size() == 1; }));
    EXPECT_EQ(storage.namesBeingWritten(), QStringList { name });
    // The file is already on disk under its final name, so the storage has to hide it: fileExists
    // says no while the name is listed as being written.
    EXPECT_TRUE(QFile::exists(storagePath(name)));
    EXPECT_FALSE(await(storage.fileExists(name)));

    *hold = false;
    // The flag must be cleared before this, or the stream would keep polling and the await would
    // not end.
    await(std::move(download));
    // The callback gets the length of each chunk, not a running total: 3 and 4, not 3 and 7.
    EXPECT_EQ(written, (QList<qint64> { 3, 4 }));
    EXPECT_TRUE(storage.namesBeingWritten().isEmpty());
    EXPECT_TRUE(await(storage.fileExists(name)));
    EXPECT_EQ(readAll(storagePath(name)), QByteArray("abcdefg"));

    // A download replaces a stored file of its name.
    await(storage.saveToStorageAsync(name, nullptr, streamOf({ "new" }, nullptr, false)));
    EXPECT_EQ(readAll(storagePath(name)), QByteArray("new"));
}

TEST_F(LocalFileStorageTest, AFailedDownloadLeavesNothingBehind)
{
    int calls = 0;
    // A try block instead of EXPECT_THROW lets the message be compared too, to show that the
    // stream's own exception arrives rather than a replacement.
    try {
        await(storage.saveToStorageAsync(
            QStringLiteral("partial.bin"), [&calls](qint64) { ++calls; },
            streamOf({ "one", "two" }, nullptr, true)));
        ADD_FAILURE() << "the stream's failure must reach the caller";
    } catch (const QVException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("connection lost"));
    }
    // Both chunks were reported before the failure, so there really was a partial file to clean
    // up.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(storage.namesBeingWritten().isEmpty());
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(LocalFileStorageTest, StreamsLargeFilesInChunks)
{
    // 1048593 bytes, just over 1 MiB. The byte pattern repeats every 251 bytes, a prime, so it
    // does not line up with power-of-two chunks, and a swapped or repeated chunk would change the
    // result.
    QByteArray contents(1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < contents.size(); ++i)
        contents[i] = char(i % 251);
    await(storage.saveToStorage(picked(QStringLiteral("big.bin"), contents)));
    int chunks = 0;
    EXPECT_EQ(collect(storage.getFileStream(QStringLiteral("big.bin")), &chunks), contents);
    // The chunk size is left open; the file must only not arrive in one piece.
    EXPECT_GT(chunks, 1);
}

TEST_F(LocalFileStorageTest, RenameNeverReplacesAnotherFile)
{
    await(storage.saveToStorage(picked(QStringLiteral("a.txt"), "a")));
    await(storage.saveToStorage(picked(QStringLiteral("b.txt"), "b")));
    // Tries to give "a.txt" the name "b.txt", which is taken. The call must fail with both files
    // unchanged, not overwrite the target.
    EXPECT_THROW(await(storage.rename(QStringLiteral("b.txt"), QStringLiteral("a.txt"))),
                 FileStorageException);
    EXPECT_EQ(readAll(storagePath(QStringLiteral("a.txt"))), QByteArray("a"));
    EXPECT_EQ(readAll(storagePath(QStringLiteral("b.txt"))), QByteArray("b"));
}

TEST_F(LocalFileStorageTest, KindsOfStoredFiles)
{
    // One set of stored names and the four expected answers. The answers are not exclusive:
    // "clip.mp4" counts as a video and also for hasFiles, while a picture and a sound together
    // leave hasFiles false.
    struct Case
    {
        QStringList files;
        bool images, audio, videos, files_;
    };
    const std::vector<Case> cases = {
        { {}, false, false, false, false },
        { { "clip.mp4" }, false, false, true, true },
        { { "favicon.ico", "logo.ICO" }, false, false, false, true }, // "ico" is no picture extension
        { { "photo.JPG", "note.wav" }, true, true, false, false },
        { { "movie.avi" }, false, false, false, true },
        { { "scan.icon", "doc.pdf" }, true, false, false, true },
    };
    for (const Case &c : cases) {
        // Empties the store so that files of the previous case cannot influence this one. The
        // folder is then made explicitly because writeAll creates no folders.
        await(storage.removeAll());
        QDir().mkpath(storagePath());
        for (const QString &name : c.files)
            writeAll(storagePath(name), "x");
        const std::string label = c.files.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(await(storage.hasImages()), c.images) << label;
        EXPECT_EQ(await(storage.hasAudio()), c.audio) << label;
        EXPECT_EQ(await(storage.hasVideos()), c.videos) << label;
        EXPECT_EQ(await(storage.hasFiles()), c.files_) << label;
    }
}

// Everything below the temporary root, with contents, to show that nothing outside the store
// changed.
QMap<QString, QByteArray> snapshot(const QString &root, const QString &skip)
{
    // A sorted map, so two snapshots compare equal regardless of the order in which the iterator
    // visits the entries.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Entries whose path begins with `skip` are left out, since the store itself may change.
        // Folders are recorded with a marker, so a newly created empty folder would also show as a
        // difference.
        if (!path.startsWith(skip))
            files.insert(path, QFileInfo(path).isFile() ? readAll(path) : QByteArray("<dir>"));
    }
    return files;
}

TEST_F(LocalFileStorageTest, HostileNamesAreRefusedAndTouchNothingOutside)
{
    // Files beside and above the store that a hostile name could reach.
    writeAll(appSupport.filePath(QStringLiteral("quorvel_2.db")), "database");
    // Real targets for "../quorvel_2.db" and "../x": if such a name got through, an existing file
    // would be read, replaced or moved, and the snapshot would differ.
    writeAll(appSupport.filePath(QStringLiteral("x")), "beside");
    QDir().mkpath(storagePath());
    writeAll(storagePath(QStringLiteral("keep.txt")), "kept");
    const PlatformFileData source = picked(QStringLiteral("payload.txt"), "payload");
    const auto before = snapshot(appSupport.path(), storagePath());

    // Covers the empty name, dots with and without a trailing blank, both kinds of separator and
    // absolute paths. Backslashes and drive letters must be refused on every platform. The
    // embedded null would cut the name to the existing "keep.txt" in a C string interface, and the
    // lone line feed would turn into a mere blank.
    const QStringList names = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("..."),
        QStringLiteral(".. "),
        QStringLiteral("../x"),
        QStringLiteral("..\\x"),
        QStringLiteral("a/b"),
        QStringLiteral("a\\b"),
        QStringLiteral("/etc/passwd"),
        QStringLiteral("C:\\x"),
        QStringLiteral("../quorvel_2.db"),
        QStringLiteral("keep.txt") + QChar(u'\0') + QStringLiteral("x"),
        QStringLiteral("\n"),
    };
    for (const QString &name : names) {
        const std::string label = name.toStdString();
        // The existence check answers false for a refused name, while the other calls throw.
        EXPECT_FALSE(await(storage.fileExists(name))) << label;
        EXPECT_THROW(await(storage.getFilePath(name)), UnsafeFileNameException) << label;
        EXPECT_THROW(await(storage.getFileLength(name)), UnsafeFileNameException) << label;
        EXPECT_THROW(collect(storage.getFileStream(name)), UnsafeFileNameException) << label;
        EXPECT_THROW(await(storage.saveToStorage(source.copyWith(name))), UnsafeFileNameException) << label;
        EXPECT_THROW(await(storage.saveToStorageAsync(name, nullptr, streamOf({ "evil" }, nullptr, false))),
                     UnsafeFileNameException)
            << label;
        // Both ends of a rename are tested. Here the current name exists, so only the check of the
        // new name prevents the move; below, a bad current name must be refused and not ignored
        // like a missing file.
        EXPECT_THROW(await(storage.rename(name, QStringLiteral("keep.txt"))), UnsafeFileNameException)
            << label;
        EXPECT_THROW(await(storage.rename(QStringLiteral("moved.txt"), name)), UnsafeFileNameException)
            << label;
        PlatformFileData byName;
        byName.fileName = name;
        EXPECT_THROW(await(storage.removeFromStorage(byName)), UnsafeFileNameException) << label;
        // A refused download must not stay registered, or its name would go on counting as being
        // written.
        EXPECT_TRUE(storage.namesBeingWritten().isEmpty()) << label;
    }

    // Paths given to the removal must lie in the store.
    for (const QString &path :
         { appSupport.filePath(QStringLiteral("x")), storagePath(QStringLiteral("../x")), storagePath(),
           outside.filePath(QStringLiteral("payload.txt")) }) {
        // The name is valid and its file exists, so falling back to it after rejecting the path
        // would delete "keep.txt", which the checks after the loop would notice.
        PlatformFileData byPath;
        byPath.fileName = QStringLiteral("keep.txt");
        byPath.path = path;
        EXPECT_THROW(await(storage.removeFromStorage(byPath)), UnsafeFileNameException) << path.toStdString();
    }

    EXPECT_EQ(snapshot(appSupport.path(), storagePath()), before);
    EXPECT_EQ(storedFiles(), QStringList { QStringLiteral("keep.txt") });
    EXPECT_EQ(readAll(storagePath(QStringLiteral("keep.txt"))), QByteArray("kept"));
    EXPECT_EQ(readAll(outside.filePath(QStringLiteral("payload.txt"))), QByteArray("payload"));
}

#ifndef Q_OS_WIN
// Left out on Windows, where QFile::link creates shortcut files instead of symbolic links.
TEST_F(LocalFileStorageTest, LinksLeadingOutOfTheStoreAreRefused)
{
    const QString secret = outside.filePath(QStringLiteral("secret.txt"));
    writeAll(secret, "secret");
    QDir().mkpath(storagePath());
    ASSERT_TRUE(QFile::link(secret, storagePath(QStringLiteral("link.txt"))));
    // The target does not exist, so an existence check that follows the link sees nothing, yet
    // writing through it would create "new.txt" outside the store.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("new.txt")),
                            storagePath(QStringLiteral("dangling.txt"))));
    // Picked before the snapshot, because this writes "in.txt" into the folder that is compared.
    const PlatformFileData source = picked(QStringLiteral("in.txt"), "in", QStringLiteral("link.txt"));
    // No path found under the folder starts with this text, so nothing is skipped.
    const auto before = snapshot(outside.path(), QStringLiteral("<none>"));

    for (const QString &name : { QStringLiteral("link.txt"), QStringLiteral("dangling.txt") }) {
        const std::string label = name.toStdString();
        EXPECT_FALSE(await(storage.fileExists(name))) << label;
        EXPECT_THROW(await(storage.getFilePath(name)), UnsafeFileNameException) << label;
        EXPECT_THROW(await(storage.getFileLength(name)), UnsafeFileNameException) << label;
        EXPECT_THROW(collect(storage.getFileStream(name)), UnsafeFileNameException) << label;
        EXPECT_THROW(await(storage.saveToStorageAsync(name, nullptr, streamOf({ "evil" }, nullptr, false))),
                     UnsafeFileNameException)
            << label;
        EXPECT_THROW(await(storage.rename(QStringLiteral("moved.txt"), name)), UnsafeFileNameException)
            << label;
    }
    // The link's name counts as refused, not merely as taken, so no numbered alternative is
    // chosen.
    EXPECT_THROW(await(storage.saveToStorage(source)), UnsafeFileNameException);

    EXPECT_EQ(snapshot(outside.path(), QStringLiteral("<none>")), before);
    EXPECT_EQ(readAll(secret), QByteArray("secret"));
    EXPECT_FALSE(QFile::exists(outside.filePath(QStringLiteral("new.txt"))));
}
#endif

} // namespace
