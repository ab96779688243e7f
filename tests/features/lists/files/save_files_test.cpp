/*
 * Checks the import of files as attachments: hashing, naming, copying, the database row and the
 * link to a parent task. Content decides identity, so the tests look rows up by the SHA-256 of the
 * bytes they wrote. Known active content is left alone, deleted content is revived in its old row,
 * and a task is linked at most once. Other tests cover awkward file names, a missing parent,
 * progress reports and two imports running at once. The fixture's fixed clock makes stored names
 * and dates predictable.
 */
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "support/files_fixture.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

using testing_support::await;

namespace {

class SaveFilesTest : public FilesTest
{
protected:
    // A task uuid brings its parent type with it; without one both parent fields stay unset and
    // the attachment belongs to no task.
    void import(QList<PlatformFileData> files, std::optional<QString> taskUuid = std::nullopt,
                AttachedFileType type = AttachedFileType::file, std::optional<QString> folder = std::nullopt)
    {
        SaveFilesUsecase useCase(importServices());
        useCase.files = std::move(files);
        useCase.fileType = type;
        useCase.fileFolderUuid = std::move(folder);
        if (taskUuid) {
            useCase.parentUuid = taskUuid;
            useCase.parentType = QVObjectType::task;
        }
        await(useCase.exec());
    }
    // Stored names start with the import time in whole seconds and an underscore. The clock is
    // fixed, so the tests can work out the full name.
    QString secondsPrefix() const { return QString::number(now().toSecsSinceEpoch()) + QLatin1Char('_'); }
    // Passing `synced` as false gives an unsynced task despite the name. The change date is set to
    // at(1), so that a later save by the import shows up as now().
    QVTask syncedTask(const QString &uuid, SyncFields fields = {}, bool synced = true)
    {
        QVTask value = ObjectsTest::task(uuid);
        value.isSynced = synced;
        value.syncFields = fields;
        value.changedDate = at(1);
        return storedTask(value);
    }
};

// Follows one file from source to row and store, then checks that a chosen display name is handled
// apart from the stored name.
TEST_F(SaveFilesTest, NewFileBecomesAnAttachmentNamedByItsSecondsWithMetadataInOrder)
{
    fileFolder(QStringLiteral("folder-1"));
    const PlatformFileData file = sourceFile(QStringLiteral("Tom & Jerry.txt"), "hello");
    import({ file }, std::nullopt, AttachedFileType::file, QStringLiteral("folder-1"));

    const std::optional<QVResource> stored = resource(sha256("hello"));
    ASSERT_TRUE(stored);
    // The "&" is replaced by "_" in the stored name and, as no display name was given, in the
    // shown name too.
    const QString storedName = secondsPrefix() + QStringLiteral("Tom _ Jerry.txt");
    // Compared as text and not as parsed JSON, because the order of the keys is part of what is
    // checked. The size is 5 for the bytes of "hello".
    EXPECT_EQ(stored->metaData,
              QStringLiteral("{\"fileName\":\"Tom _ Jerry.txt\",\"originalFileName\":\"%1\",\"fileSize\":5}")
                  .arg(storedName));
    EXPECT_EQ(stored->type, QVResourceType::file);
    EXPECT_EQ(stored->state, QVObjectState::active);
    EXPECT_EQ(stored->fileFolderUuid, QStringLiteral("folder-1"));
    EXPECT_FALSE(stored->isSynced);
    EXPECT_EQ(stored->creationDate, now());
    EXPECT_EQ(stored->changedDate, now());
    EXPECT_EQ(storedFiles(), QStringList { storedName });
    EXPECT_EQ(storedContent(storedName), "hello");
    // The shown name is kept whole when the caller chose one.
    PlatformFileData named = sourceFile(QStringLiteral("a&b.md"), "other");
    named.displayFileName = QStringLiteral("Notes & more");
    import({ named });
    EXPECT_EQ(QVFileResource(*resource(sha256("other"))).fileName(), QStringLiteral("Notes & more"));
    // Only the name on disk is cleaned: "a&b.md" becomes "a_b.md", while the chosen display name
    // above keeps its "&".
    EXPECT_EQ(QVFileResource(*resource(sha256("other"))).originalFileName(), secondsPrefix() + "a_b.md");
}

// Imports the same bytes three times: as new content, as active content under another name, type
// and folder, and once more after the row was marked deleted.
TEST_F(SaveFilesTest, KnownContentIsLeftAsItIsAndDeletedContentIsRevivedInItsRow)
{
    fileFolder(QStringLiteral("elsewhere"));
    fileFolder(QStringLiteral("folder-2"));
    import({ sourceFile(QStringLiteral("first.png"), "same") }, std::nullopt, AttachedFileType::image);
    const QVResource first = *resource(sha256("same"));

    // Active: nothing changes, nothing is copied.
    Clock::setFixed(now().addDays(1));
    import({ sourceFile(QStringLiteral("second.txt"), "same") }, std::nullopt, AttachedFileType::file,
           QStringLiteral("elsewhere"));
    // The second import asked for another type and folder a day later, and none of that reached
    // the row: the first import wins as long as the attachment is active.
    const QVResource kept = *resource(sha256("same"));
    EXPECT_EQ(kept.metaData, first.metaData);
    EXPECT_EQ(kept.type, QVResourceType::image);
    EXPECT_EQ(kept.fileFolderUuid, std::nullopt);
    EXPECT_EQ(kept.changedDate, first.changedDate);
    EXPECT_EQ(storedFiles().size(), 1);

    // Deleted: the same row comes back with a new stored name, this call's folder and type.
    QVResource deleted = kept.copyWith({ .isSynced = true, .state = QVObjectState::deleted });
    save(deleted);
    const QDateTime later = now().addDays(2);
    Clock::setFixed(later);
    import({ sourceFile(QStringLiteral("third.txt"), "same") }, std::nullopt, AttachedFileType::file,
           QStringLiteral("folder-2"));
    const QVResource revived = *resource(sha256("same"));
    // The internal id is the one from the first import, so this is the old row and not a
    // replacement. The creation date stays with it, while the change date is that of the revival.
    EXPECT_EQ(revived.internalId, first.internalId);
    EXPECT_EQ(revived.creationDate, first.creationDate);
    EXPECT_EQ(revived.changedDate, later);
    EXPECT_EQ(revived.state, QVObjectState::active);
    EXPECT_EQ(revived.type, QVResourceType::file);
    EXPECT_EQ(revived.fileFolderUuid, QStringLiteral("folder-2"));
    EXPECT_FALSE(revived.isSynced);
    EXPECT_EQ(QVFileResource(revived).originalFileName(),
              QString::number(later.toSecsSinceEpoch()) + QStringLiteral("_third.txt"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Resource")).toInt(), 1);
}

// Each case starts from another sync state of the task. The import adds the same three fields
// where changes are tracked, and the second half of the loop repeats the import to show that an
// existing link changes nothing.
TEST_F(SaveFilesTest, LinksToTheTaskOnceAndMarksItAsItsSyncStateRequires)
{
    struct Case
    {
        const char *name;
        bool synced;
        SyncFields before;
        std::optional<QStringList> after; // none: the task is not saved again
    };
    // A synced task starts a new field list, and a task with pending fields keeps "title" and
    // gains the other three. An unsynced task with no fields is linked but not saved.
    const QList<Case> cases {
        { "synced", true, {}, QStringList { "uuid", "changed_date", "resources" } },
        { "unsynced with fields",
          false,
          { "title" },
          QStringList { "uuid", "changed_date", "resources", "title" } },
        { "never synced", false, {}, std::nullopt },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString uuid = QStringLiteral("task-%1").arg(++n);
        const QVTask before = syncedTask(uuid, c.before, c.synced);
        // Content differs per case; otherwise the later cases would meet an attachment that is
        // already known instead of a new one.
        const QByteArray content = QByteArray("content ") + c.name;
        import({ sourceFile(QStringLiteral("f.txt"), content) }, uuid);
        const QVResource attachment = *resource(sha256(content));
        const QVTask after = *stored<QVTask>(uuid);
        EXPECT_EQ(linkCount(*attachment.internalId), 1);
        if (c.after) {
            // The fields are a set as far as this test cares, so both sides are sorted before they
            // are compared.
            QStringList fields(after.syncFields.begin(), after.syncFields.end());
            fields.sort();
            QStringList expected = *c.after;
            expected.sort();
            EXPECT_EQ(fields, expected);
            EXPECT_FALSE(after.isSynced);
            EXPECT_EQ(after.changedDate, now());
        } else {
            EXPECT_TRUE(after.syncFields.isEmpty());
            EXPECT_EQ(after.changedDate, before.changedDate);
        }
        // Already linked: no second link, and a synced task is not marked again.
        QVTask resynced = after;
        // Puts the task back to synced with no pending fields, so any marking by the repeated
        // import would be visible.
        resynced.isSynced = true;
        resynced.syncFields = {};
        save(resynced);
        import({ sourceFile(QStringLiteral("again.txt"), content) }, uuid);
        EXPECT_EQ(linkCount(*attachment.internalId), 1);
        EXPECT_TRUE(stored<QVTask>(uuid)->isSynced);
    }
}

// Only the link is left out: the attachment itself is stored, as the lookup by its content shows.
TEST_F(SaveFilesTest, AProjectParentGetsNoLink)
{
    project(QStringLiteral("p"));
    SaveFilesUsecase useCase(importServices());
    useCase.files = { sourceFile(QStringLiteral("a.txt"), "a") };
    useCase.parentUuid = QStringLiteral("p");
    useCase.parentType = QVObjectType::project;
    await(useCase.exec());
    EXPECT_EQ(linkCount(*resource(sha256("a"))->internalId), 0);
}

// Runs six awkward files through one import. All share the same second, so the time prefix alone
// cannot keep the three "same" names apart.
TEST_F(SaveFilesTest, HostileNamesStayInsideTheStoreAndNeverOverwrite)
{
    // With ".pdf" the name is 254 bytes long and still fits a limit of 255, but the time prefix
    // takes it over, so the stored name has to be cut.
    const QString longStem(250, QLatin1Char('x'));
    const QList<PlatformFileData> files {
        sourceFile(QStringLiteral("back\\slash.txt"), "1"),
        sourceFile(longStem + QStringLiteral(".pdf"), "2"),
        sourceFile(QStringLiteral("same.txt"), "3"),
        sourceFile(QStringLiteral("same.txt"), "4"),
        sourceFile(QStringLiteral("SAME.txt"), "5"),
        sourceFile(QStringLiteral("missing.txt"), "6"),
    };
    QList<PlatformFileData> withGhost = files;
    // Points the last entry at a path that does not exist. That file is skipped without a row, and
    // the other five are still imported.
    withGhost[5].path = sources.filePath(QStringLiteral("not-there"));
    import(withGhost);

    EXPECT_EQ(storedFiles().size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QByteArray content = QByteArray::number(i + 1);
        const std::optional<QVResource> stored = resource(sha256(content));
        ASSERT_TRUE(stored) << i;
        const QString storedName = QVFileResource(*stored).originalFileName();
        // The limit is counted in UTF-8 bytes, not in characters.
        EXPECT_LE(storedName.toUtf8().size(), 255);
        EXPECT_FALSE(storedName.contains(QLatin1Char('/')) || storedName.contains(QLatin1Char('\\')));
        // Each stored name must still hold its own content. Had "same.txt" or "SAME.txt" replaced
        // an earlier file, one of these would differ.
        EXPECT_EQ(storedContent(storedName), content) << storedName.toStdString();
    }
    EXPECT_EQ(QVFileResource(*resource(sha256("1"))).fileName(), QStringLiteral("back\\slash.txt"));
    const QString cut = QVFileResource(*resource(sha256("2"))).originalFileName();
    // The stem is shortened and the extension kept; the shown name below stays at full length.
    EXPECT_TRUE(cut.endsWith(QLatin1String("x.pdf")));
    EXPECT_EQ(cut.toUtf8().size(), 255);
    EXPECT_EQ(QVFileResource(*resource(sha256("2"))).fileName(), longStem + QStringLiteral(".pdf"));
    EXPECT_FALSE(resource(sha256("6")));
    // Multi-byte names are cut between characters.
    const QString cutUtf8 = SaveFilesUsecase::storedNameFor(now(), QString(200, QChar(0x00E9)) + ".txt");
    // Each of the 200 letters takes two bytes, 400 in all. A cut in the middle of one would decode
    // to the replacement character, which is checked for below.
    EXPECT_LE(cutUtf8.toUtf8().size(), 255);
    EXPECT_TRUE(cutUtf8.endsWith(QLatin1String(".txt")));
    EXPECT_FALSE(cutUtf8.contains(QChar::ReplacementCharacter));
}

// The parent is looked up before any file is copied, so a failure leaves neither a file nor a row
// behind. The queue must also be free again after the exception, or later imports would wait
// behind it.
TEST_F(SaveFilesTest, AMissingParentTaskFailsBeforeAnythingIsCopied)
{
    SaveFilesUsecase useCase(importServices());
    useCase.files = { sourceFile(QStringLiteral("a.txt"), "a") };
    useCase.parentUuid = QStringLiteral("gone");
    useCase.parentType = QVObjectType::task;
    EXPECT_THROW(await(useCase.exec()), ParentTaskNotFoundException);
    EXPECT_TRUE(storedFiles().isEmpty());
    EXPECT_FALSE(resource(sha256("a")));
    EXPECT_FALSE(importQueue->isBusy());
}

TEST_F(SaveFilesTest, ReportsProgressPerFileAndTheEnd)
{
    import({ sourceFile(QStringLiteral("a.txt"), "a"), sourceFile(QStringLiteral("b.txt"), "b") });
    // One report for each of the two files and a last one for the end. The index counts from 0, so
    // the second file has index 1 of count 2.
    ASSERT_EQ(progressReports.size(), 3);
    EXPECT_EQ(progressReports[0].fileName, QStringLiteral("a.txt"));
    EXPECT_EQ(progressReports[1].index, 1);
    EXPECT_EQ(progressReports[1].count, 2);
    EXPECT_TRUE(progressReports[2].finished);
}

// Both imports carry the same bytes, but only the second has a parent task. One row and one file
// may result, and the link must be made whichever import stores the content.
TEST_F(SaveFilesTest, OverlappingImportsOfTheSameNewContentGiveOneAttachment)
{
    const QString uuid = QStringLiteral("t");
    syncedTask(uuid);
    SaveFilesUsecase first(importServices());
    first.files = { sourceFile(QStringLiteral("a.txt"), "twice") };
    SaveFilesUsecase second(importServices());
    second.files = { sourceFile(QStringLiteral("b.txt"), "twice") };
    second.parentUuid = uuid;
    second.parentType = QVObjectType::task;
    // QCoro tasks start running when they are called, so both imports are under way before the
    // first is awaited. Awaiting each call directly would run them one after the other. The lambda
    // has a name because its captures must outlive the suspended coroutine.
    auto both = [&]() -> QCoro::Task<> {
        QCoro::Task<> a = first.exec();
        QCoro::Task<> b = second.exec();
        co_await std::move(a);
        co_await std::move(b);
    };
    await(both());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Resource")).toInt(), 1);
    EXPECT_EQ(storedFiles().size(), 1);
    EXPECT_EQ(linkCount(*resource(sha256("twice"))->internalId), 1);
    EXPECT_FALSE(importQueue->isBusy());
}

} // namespace
