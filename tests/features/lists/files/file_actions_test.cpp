/*
 * Covers what happens to attached files outside the list itself: picking, opening, downloading,
 * measuring audio, building help links and cover paths, and saving a copy. Dialogs and the URL
 * opener are replaced through process-wide hooks, which a test arms just before the call that uses
 * them and the fixture clears afterwards. Asynchronous calls go through await(), so their result
 * or exception is there when the next line runs. Source files are made in the fixture's folder,
 * while stored files go through its storage.
 */
#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage_exceptions.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/method_links.h"
#include "features/lists/files/image_paths.h"
#include "features/shared/files/audio_file_helper.h"
#include "features/shared/files/file_system_actions.h"
#include "features/shared/files/save_file_locally_use_case.h"
#include "support/files_fixture.h"

#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

using testing_support::await;

namespace {

class FileActionsTest : public FilesTest
{
protected:
    QString sparse(const QString &name, qint64 size)
    {
        const QString path = sources.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the length is set and no content is written, so on a file system with sparse files
        // even the 6 GiB file takes hardly any space. The file is closed when the function
        // returns.
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    void TearDown() override
    {
        // These hooks outlive a test. The opener set by a test captures its local variables by
        // reference, so it must be gone before another test opens anything.
        FileSystemActions::setUrlOpener({});
        FileDialogs::clearNextPaths();
        MessageDialogTestSeam::clear();
        FilesTest::TearDown();
    }
};

TEST_F(FileActionsTest, PickFilesLeavesOutFilesOver5GiBAndSaysSoOnce)
{
    QWidget context;
    const qint64 fiveGiB = FileSystemActions::maxPickedFileSize;
    // The limit itself is still allowed: edge.bin has exactly 5 GiB and stays, huge2.bin is one
    // byte larger and is left out. The LL suffix keeps 6 * 2^30 from overflowing a 32-bit int.
    FileDialogs::setNextPaths({ sparse("small.txt", 1024), sparse("huge.bin", 6 * (1LL << 30)),
                                sparse("edge.bin", fiveGiB), sparse("huge2.bin", fiveGiB + 1) });
    // One answer is armed for two oversized files, so a second message would find no answer
    // waiting.
    MessageDialogTestSeam::answerNextWithEscape();
    const QList<PlatformFileData> picked = await(FileSystemActions::pickFiles(&context, PickerFileType::any));
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0].fileName, QStringLiteral("small.txt"));
    EXPECT_EQ(picked[0].fileSize, 1024);
    EXPECT_EQ(picked[1].fileSize, fiveGiB);
    EXPECT_FALSE(MessageDialogTestSeam::isArmed()); // the one answer went to the one dialog

    // No paths stands for a dialog closed without a choice, which gives an empty list and not an
    // error.
    FileDialogs::setNextPaths({});
    EXPECT_TRUE(await(FileSystemActions::pickFiles(&context, PickerFileType::image)).isEmpty());
}

TEST_F(FileActionsTest, OpensOnlyRegularFilesAndAsksForMissingOnes)
{
    QList<QUrl> opened;
    // The opener reports success for whatever it gets, so the false results below come from the
    // checks made before it: a folder, a missing file and an empty path.
    FileSystemActions::setUrlOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const PlatformFileData file = sourceFile("doc.txt", "x");
    EXPECT_TRUE(await(FileSystemActions::openLocalFile(*file.path)));
    EXPECT_FALSE(await(FileSystemActions::openLocalFile(sources.path())));
    EXPECT_FALSE(await(FileSystemActions::openLocalFile(sources.filePath("none"))));
    EXPECT_FALSE(await(FileSystemActions::openLocalFile(QString())));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());

    QStringList downloads;
    const auto download = [&](QString name) { downloads.append(name); };
    // Neither file is in the storage. The plain name is passed on for download, while the name
    // that climbs out of its folder is neither opened nor downloaded.
    for (const QString &name : { QStringLiteral("1_missing.pdf"), QStringLiteral("../../x") }) {
        ResourceFileContainer container;
        container.fileData.originalFileName = name;
        await(FileSystemActions::openOrDownloadFile(storage, container, download));
    }
    EXPECT_EQ(downloads, QStringList { "1_missing.pdf" });
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(FileActionsTest, WavDurationComesFromTheHeaderWithoutAMediaBackEnd)
{
    // 8 kHz, mono, 16 bit: 16000 bytes a second; 1.5 s of samples after a "LIST" chunk.
    QByteArray wav("RIFF");
    const quint32 dataBytes = 24000;
    // Both helpers copy a number's bytes as they lie in memory, which matches the little-endian
    // fields of WAV on a little-endian machine.
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    // The RIFF size counts everything after itself: 4 for "WAVE", 8 + 16 for the format chunk, 8 +
    // 4 for "LIST" and 8 + 24000 for the samples, 24048 in all.
    wav += le32(4 + 8 + 16 + 8 + 4 + 8 + dataBytes) + "WAVE";
    wav += "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16);
    // An extra chunk before the samples: the reader has to step over it by its size and cannot
    // expect "data" right after the format.
    wav += "LIST" + le32(4) + "INFO";
    wav += "data" + le32(dataBytes) + QByteArray(dataBytes, '\0');
    const PlatformFileData file = sourceFile("note.wav", wav);
    // 24000 bytes at 16000 bytes a second make 1.5 s. A file record without a path gives zero, and
    // a file that is not a WAV gives no value at all.
    EXPECT_EQ(await(AudioFileHelper::getDuration(file)), std::chrono::milliseconds(1500));
    EXPECT_EQ(await(AudioFileHelper::getDuration(PlatformFileData {})), std::chrono::milliseconds(0));
    EXPECT_FALSE(AudioFileHelper::wavDuration(*sourceFile("fake.wav", "not a wav").path));
}

// The help site's addresses: an article under "/method/", the attachments page at "/files", each on
// the Russian-language site when the interface is Russian.
TEST(MethodLinksTest, LinkTable)
{
    // One address ends with a slash and the other does not. The expected links have a single slash
    // after the host in both cases.
    qputenv("QV_HELP_SITE", "https://help.example.org/");
    qputenv("QV_HELP_SITE_RU", "https://help.example.ru");
    const struct
    {
        const char *locale;
        QString link;
        const char *expected;
    } cases[] = {
        { "en", MethodLinks::article(QStringLiteral("planning_your_day")),
          "https://help.example.org/method/planning_your_day/" },
        { "en", MethodLinks::article(QStringLiteral("time-tracker")),
          "https://help.example.org/method/time-tracker/" },
        { "en", MethodLinks::files(), "https://help.example.org/files" },
        { "en", MethodLinks::linking(), "https://help.example.org/method/linking" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.link, QString::fromLatin1(c.expected));
    // The links in the table were built while the interface was English. The calls after this line
    // must pick up the new locale without any restart.
    Localization::setLocale(QStringLiteral("ru"));
    EXPECT_EQ(MethodLinks::files(), QStringLiteral("https://help.example.ru/files"));
    EXPECT_EQ(MethodLinks::article(QStringLiteral("contexts")),
              QStringLiteral("https://help.example.ru/method/contexts/"));
    // The locale and the environment belong to the whole process, so they are put back for the
    // tests that follow.
    Localization::setLocale(QStringLiteral("en"));
    qunsetenv("QV_HELP_SITE");
    qunsetenv("QV_HELP_SITE_RU");
}

TEST(ImagePathsTest, CoverTable)
{
    // Numbers 3 and 8 select the cover of the same number, while 12 and 0 both give cover 1.
    EXPECT_EQ(ImagePaths::taskCoverBy(3), QStringLiteral("assets/images/covers/cover_3.png"));
    EXPECT_EQ(ImagePaths::taskCoverBy(8), QStringLiteral("assets/images/covers/cover_8.png"));
    EXPECT_EQ(ImagePaths::taskCoverBy(12), QStringLiteral("assets/images/covers/cover_1.png"));
    EXPECT_EQ(ImagePaths::taskCoverBy(0), QStringLiteral("assets/images/covers/cover_1.png"));
}

} // namespace

namespace {

TEST_F(FileActionsTest, SaveFileLocallyCopiesTheStoredFileAndRefusesOthers)
{
    PlatformFileData file = sourceFile("a.txt", "content");
    // The storage returns the name under which it keeps the file. That name, not the path of the
    // source, is what the use case takes.
    const std::optional<QString> stored =
        await(storage->saveToStorage(file.copyWith(QStringLiteral("1_a.txt"))));
    ASSERT_TRUE(stored);
    const SaveFileLocallyUseCase useCase(storage);
    const QString target = sources.filePath(QStringLiteral("copy.txt"));
    await(useCase.call(*stored, target));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "content");
    // The two failures are told apart by type: a name the storage does not hold, and a stored file
    // whose target folder does not exist.
    EXPECT_THROW(await(useCase.call(QStringLiteral("../../etc/passwd"), target)),
                 StoredFileNotFoundException);
    EXPECT_THROW(await(useCase.call(*stored, sources.filePath(QStringLiteral("no/such/dir/x")))),
                 SaveFileLocallyException);
}

} // namespace
