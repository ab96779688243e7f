/*
 * Checks how attachments are read (by month, by folder, by task, as counts and sizes) and how
 * attachments and folder trees are deleted. The rows are made by the real import under a fixed
 * clock, because order and month sections depend on the date. Deletions are followed through rows,
 * task links, sync marks and files on disk. The failure cases install a trigger that makes one
 * write fail, check that nothing changed, and drop the trigger before the same data is deleted for
 * real. The last test uses no fixture and switches the time zone of the process for a while.
 */
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/files/get_resource_count_use_case.h"
#include "features/lists/files/get_resource_file_list_use_case.h"
#include "features/lists/files/get_resources_list_use_case.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/shared/files/delete_file_folder_usecase.h"
#include "features/shared/files/delete_resource_usecase.h"
#include "features/shared/files/resource_containers.h"
#include "support/files_fixture.h"

using testing_support::await;

namespace {

class ResourceDataTest : public FilesTest
{
protected:
    // An attachment stored as the import stores it, changed at `changed`.
    QVResource attachment(const QString &name, const QByteArray &content, QVResourceType type,
                          QDateTime changed, std::optional<QString> folder = std::nullopt)
    {
        // The import takes its dates from this shared clock, so the clock is set before exec() and
        // put back to now() afterwards. Left as it was, the date of one attachment would leak into
        // whatever the test does next.
        Clock::setFixed(changed);
        SaveFilesUsecase useCase(importServices());
        useCase.files = { sourceFile(name, content) };
        // The import has its own enum for the kind of file; every type not named here is imported
        // as a plain file.
        useCase.fileType = type == QVResourceType::audio ? AttachedFileType::audio
            : type == QVResourceType::image              ? AttachedFileType::image
            : type == QVResourceType::video              ? AttachedFileType::video
                                                         : AttachedFileType::file;
        useCase.fileFolderUuid = folder;
        await(useCase.exec());
        Clock::setFixed(now());
        return *resource(sha256(content));
    }
    // Writes the relation directly, so unlike an import with a parent task it leaves the task's
    // sync state alone. Both rows must be stored already, since the link is made of internal ids.
    void link(const QVResource &attachment, const QVTask &task)
    {
        await(source->saveResourceRelation(*task.internalId, QVObjectType::task, *attachment.internalId));
    }
    // Puts title and start index into one string: "January, 2025@1" is a section whose first row
    // is items[1]. A wrong index then fails as visibly as a wrong title.
    QStringList sectionTitles(const ListInfo &info)
    {
        QStringList titles;
        for (const ListSection &section : info.sections)
            titles.append(QStringLiteral("%1@%2").arg(section.title).arg(section.startIndex));
        return titles;
    }
    // Local time in mid-morning, so the month title is that of the given day and does not hinge on
    // midnight.
    static QDateTime on(int year, int month, int day)
    {
        return QDateTime(QDate(year, month, day), QTime(10, 0));
    }
};

// Sections are ranges over one flat item list, so removing a row has to shift the start of the
// sections after it.
TEST_F(ResourceDataTest, ListsByMonthNewestFirstWithMediaMixedAndLocalOnlyIndexes)
{
    attachment("a.pdf", "a", QVResourceType::file, on(2025, 3, 3));
    attachment("b.pdf", "b", QVResourceType::file, on(2025, 1, 9));
    attachment("c.pdf", "c", QVResourceType::file, on(2024, 3, 1));
    const QVResource gone = attachment("d.pdf", "d", QVResourceType::file, on(2025, 1, 2));
    attachment("e.png", "e", QVResourceType::image, on(2025, 3, 4));
    attachment("f.mov", "f", QVResourceType::video, on(2025, 3, 5));

    const GetResourcesListUseCase everywhere(filesServices());
    const ListInfo files = await(everywhere.call(ResourceListType::file));
    // a.pdf is row 0, b.pdf and d.pdf are rows 1 and 2, and c.pdf is row 3. March appears twice
    // because the year is part of the section. The image and the video do not belong to this list.
    EXPECT_EQ(sectionTitles(files), (QStringList { "March, 2025@0", "January, 2025@1", "March, 2024@3" }));
    ASSERT_EQ(files.items.size(), 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<const FileItemInfo>(files.items[0]));
    EXPECT_EQ(files.items[0]->title, QStringLiteral("a.pdf"));

    // The file of "d" is missing: its row goes, and later sections start earlier.
    QFile::remove(QDir(storePath()).filePath(QVFileResource(gone).originalFileName()));
    // The second argument keeps only attachments whose file is in the store. January shrinks from
    // two rows to one, so March 2024 starts at 2 instead of 3.
    const ListInfo local = await(everywhere.call(ResourceListType::file, true));
    EXPECT_EQ(sectionTitles(local), (QStringList { "March, 2025@0", "January, 2025@1", "March, 2024@2" }));

    const ListInfo media = await(everywhere.call(ResourceListType::media));
    ASSERT_EQ(media.items.size(), 2);
    // A video is shown with the same item type as an image, and both share one list: f.mov of 5
    // March comes before e.png of 4 March.
    const auto first = std::dynamic_pointer_cast<const ImageItemInfo>(media.items[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, QStringLiteral("f.mov"));
    EXPECT_EQ(first->sectionId, QStringLiteral("March, 2025"));
    // Six attachments are stored, yet the type `all` lists none of them.
    EXPECT_TRUE(await(everywhere.call(ResourceListType::all)).items.isEmpty());
}

// A store that counts how it is asked about files.
class CountingStorage : public LocalFileStorage
{
public:
    using LocalFileStorage::LocalFileStorage;
    // The overrides count and then pass the call on, so the use case gets real answers and the
    // counting does not alter the result.
    QCoro::Task<QString> getFilePath(QString name) override
    {
        ++singleAsks;
        return LocalFileStorage::getFilePath(std::move(name));
    }
    QCoro::Task<bool> fileExists(QString name) override
    {
        ++singleAsks;
        return LocalFileStorage::fileExists(std::move(name));
    }
    QCoro::Task<QList<StoredFileState>> describeFiles(QStringList names) override
    {
        ++batchAsks;
        return LocalFileStorage::describeFiles(std::move(names));
    }
    QCoro::Task<std::shared_ptr<const Listing>> listFiles() override
    {
        ++batchAsks;
        return LocalFileStorage::listFiles();
    }
    int singleAsks = 0;
    int batchAsks = 0;
};

// However long the list, the store is asked once: a thread hop per attachment made a list of
// thousands take seconds.
TEST_F(ResourceDataTest, AListReadAsksTheStoreOnceForAllItsFiles)
{
    // Each file has its own content and its own month, so the result is five rows in five
    // sections. Asking the store once per section would show up just as asking once per row would.
    for (int i = 0; i < 5; ++i)
        attachment(QStringLiteral("f%1.pdf").arg(i), QByteArray::number(i), QVResourceType::file,
                   on(2025, 1 + i, 3));
    // A second storage over the same app folder, so it finds the files that the fixture's storage
    // has just written.
    auto counting = std::make_shared<CountingStorage>(appFolder.path());
    const GetResourcesListUseCase useCase(FilesDependencies { counting, transactions, changes });
    // Local-only reading is used because it needs to know of each file whether it exists, which is
    // what the counters measure.
    const ListInfo files = await(useCase.call(ResourceListType::file, true));
    EXPECT_EQ(files.items.size(), 5);
    EXPECT_EQ(counting->batchAsks, 1);
    EXPECT_EQ(counting->singleAsks, 0);
}

// The title is the month standing alone, with a capital first letter: Russian uses "Март" and not
// the form that follows a day number, and French gets a capital although it writes months in lower
// case.
TEST_F(ResourceDataTest, MonthTitlesInSeveralLanguages)
{
    const QDateTime day = on(2025, 3, 3);
    EXPECT_EQ(GetResourcesListUseCase::monthTitle(day, QStringLiteral("en")), QStringLiteral("March, 2025"));
    EXPECT_EQ(GetResourcesListUseCase::monthTitle(day, QStringLiteral("ru")), QStringLiteral("Март, 2025"));
    EXPECT_EQ(GetResourcesListUseCase::monthTitle(day, QStringLiteral("fr")), QStringLiteral("Mars, 2025"));
}

// For byFileFolder nullopt means the top level and not every folder: in.pdf must not show up in
// the second list.
TEST_F(ResourceDataTest, ByFolderListsOneFolderOrTheTopLevel)
{
    fileFolder("folder");
    attachment("in.pdf", "in", QVResourceType::file, on(2025, 3, 3), QStringLiteral("folder"));
    attachment("out.pdf", "out", QVResourceType::file, on(2025, 3, 3));
    const ListInfo inside =
        await(GetResourcesListUseCase::byFileFolder(filesServices(), QStringLiteral("folder"))
                  .call(ResourceListType::file));
    const ListInfo top = await(
        GetResourcesListUseCase::byFileFolder(filesServices(), std::nullopt).call(ResourceListType::file));
    ASSERT_EQ(inside.items.size(), 1);
    EXPECT_EQ(inside.items[0]->title, QStringLiteral("in.pdf"));
    ASSERT_EQ(top.items.size(), 1);
    EXPECT_EQ(top.items[0]->title, QStringLiteral("out.pdf"));
}

TEST_F(ResourceDataTest, TaskFilesCountsAndSizes)
{
    const QVTask owner = storedTask(task("t"));
    const QVResource pdf = attachment("a.pdf", "aaa", QVResourceType::file, on(2025, 3, 3));
    const QVResource png = attachment("b.png", "bbbbb", QVResourceType::image, on(2025, 3, 3));
    attachment("c.png", "cc", QVResourceType::image, on(2025, 3, 3));
    link(pdf, owner);
    link(png, owner);
    const GetResourceFileListUseCase taskFiles(filesServices());
    const QList<ResourceFileContainer> files =
        await(taskFiles.call(ResourceListType::file, *owner.internalId));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].fileData.fileName, QStringLiteral("a.pdf"));
    EXPECT_EQ(files[0].fileData.fileSize, 3);
    EXPECT_TRUE(files[0].isLocal);
    // b.png is linked to this task, but asking for media gives nothing here.
    EXPECT_TRUE(await(taskFiles.call(ResourceListType::media, *owner.internalId)).isEmpty());

    // One file and two images. The sizes below follow the same order: 3 bytes for the file, and 5
    // + 2 = 7 for the images, linked or not.
    EXPECT_EQ(await(GetResourceCountUseCase(filesServices()).call()), (ResourceCountResult { 1, 0, 2, 0 }));
    EXPECT_EQ(await(GetResourceSizeUseCase(filesServices()).call()), (ResourceSizeResult { 3, 0, 7, 0 }));
}

// The stored name comes from metadata, which may hold path parts. Such an attachment has to count
// as not local, and deleting it may touch the row but not the file that the path leads to.
TEST_F(ResourceDataTest, AServerNameOutsideTheStoreIsNeverLocalNorDeleted)
{
    QVResource hostile(QVResourceType::file, now(), QVFileResource::encodeMetaData("x", "../../x", 1),
                       std::nullopt);
    hostile.uuid = QStringLiteral("hostile");
    hostile = save(hostile);
    // The store lies two levels inside a folder of this test's own, so "../../x" stays in it.
    testing_support::TempFolder outer;
    storage = std::make_shared<LocalFileStorage>(outer.filePath(QStringLiteral("app")));
    QFile outside(outer.filePath(QStringLiteral("x")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("keep");
    outside.close();
    // A file does exist where the name points, so it is the place outside the store, not a missing
    // file, that makes the container non-local and leaves it without a path.
    const ResourceFileContainer container = await(ResourceContainers::build(storage, hostile));
    EXPECT_FALSE(container.isLocal);
    EXPECT_FALSE(container.fileData.path);
    DeleteResourceUsecase deletion(filesServices());
    deletion.rfContainer = container;
    await(deletion.exec());
    EXPECT_TRUE(QFile::exists(outside.fileName()));
    EXPECT_EQ(resource("hostile")->state, QVObjectState::deleted);
    QFile::remove(outside.fileName());
}

// Runs the deletion twice on the same data, first with a failing write and then for real. Links,
// sync marks and the row change together or not at all.
TEST_F(ResourceDataTest, DeletingAnAttachmentUnlinksAndMarksEveryTaskAndFailsWhole)
{
    QVTask synced = task("one");
    // A task that starts as synced shows both things: the mark rolled back after the failure and
    // the mark set after the success.
    synced.isSynced = true;
    const QVTask one = storedTask(synced);
    const QVTask two = storedTask(task("two"));
    const QVResource pdf = attachment("a.pdf", "aaa", QVResourceType::file, on(2025, 3, 3));
    link(pdf, one);
    link(pdf, two);
    const QString storedName = QVFileResource(pdf).originalFileName();

    // A failing write inside the deletion changes nothing, the file stays.
    failWrites(QStringLiteral("Resource"), QStringLiteral("NEW.state = 1"));
    DeleteResourceUsecase failing(filesServices());
    failing.rfContainer = await(ResourceContainers::build(storage, pdf));
    // The links, the task and the file are all as before, so work done ahead of the failing write
    // was undone. The file may go only when the database part succeeds, because no rollback could
    // bring it back.
    EXPECT_ANY_THROW(await(failing.exec()));
    EXPECT_EQ(linkCount(*pdf.internalId), 2);
    EXPECT_TRUE(stored<QVTask>("one")->isSynced);
    EXPECT_TRUE(storedFiles().contains(storedName));
    // The trigger is named after its table and would also stop the second attempt below.
    exec(QStringLiteral("DROP TRIGGER fail_Resource"));

    DeleteResourceUsecase deletion(filesServices());
    deletion.rfContainer = await(ResourceContainers::build(storage, pdf));
    await(deletion.exec());
    EXPECT_EQ(linkCount(*pdf.internalId), 0);
    const QVResource deleted = *resource(pdf.uuid);
    // The row stays, marked as deleted and not synced, with its metadata kept. Only the links and
    // the file really go.
    EXPECT_EQ(deleted.state, QVObjectState::deleted);
    EXPECT_EQ(deleted.metaData, pdf.metaData);
    EXPECT_FALSE(deleted.isSynced);
    for (const QString &uuid : { QStringLiteral("one"), QStringLiteral("two") }) {
        const QVTask task = *stored<QVTask>(uuid);
        EXPECT_FALSE(task.isSynced);
        EXPECT_TRUE(task.syncFields.contains(QStringLiteral("resources"))) << uuid.toStdString();
    }
    EXPECT_FALSE(storedFiles().contains(storedName));
}

// The tree is three folders deep, with files at its top and its bottom, and a folder beside it
// must stay untouched.
TEST_F(ResourceDataTest, DeletingAFolderTreeDeletesDeepestFirstOrNothing)
{
    fileFolder("top");
    fileFolder("middle", QStringLiteral("top"));
    fileFolder("deep", QStringLiteral("middle"));
    fileFolder("other");
    const QVTask owner = storedTask(task("t"));
    const QVResource a =
        attachment("a.pdf", "a", QVResourceType::file, on(2025, 3, 3), QStringLiteral("top"));
    const QVResource c =
        attachment("c.mp3", "c", QVResourceType::audio, on(2025, 3, 3), QStringLiteral("deep"));
    const QVResource keep =
        attachment("k.pdf", "k", QVResourceType::file, on(2025, 3, 3), QStringLiteral("other"));
    link(c, owner);

    // The top folder's own save fails last: nothing of the tree may change.
    failWrites(QStringLiteral("FileFolder"), QStringLiteral("NEW.uuid = 'top' AND NEW.state = 1"));
    // The trigger fires for "top" alone, which is saved last. By then "deep", "middle" and their
    // contents have been written, so the checks below can hold only if one transaction spans the
    // whole tree.
    EXPECT_ANY_THROW(await(DeleteFileFolderUsecase(filesServices(), QStringLiteral("top")).exec()));
    EXPECT_EQ(stored<QVFileFolder>("deep")->state, QVObjectState::active);
    EXPECT_EQ(resource(c.uuid)->state, QVObjectState::active);
    EXPECT_EQ(linkCount(*c.internalId), 1);
    EXPECT_EQ(storedFiles().size(), 3);
    exec(QStringLiteral("DROP TRIGGER fail_FileFolder"));

    exec(QStringLiteral("CREATE TABLE deletion_order (uuid TEXT)"));
    // The database keeps the log itself: each folder set to state 1 adds its uuid, and reading by
    // rowid gives the order of the writes. The table is made after the failed attempt, so it holds
    // the successful run only.
    exec(QStringLiteral("CREATE TRIGGER record_order AFTER UPDATE OF state ON FileFolder WHEN NEW.state = 1 "
                        "BEGIN INSERT INTO deletion_order VALUES (NEW.uuid); END"));
    await(DeleteFileFolderUsecase(filesServices(), QStringLiteral("top")).exec());
    QStringList order;
    for (const QVariantMap &row : rows(QStringLiteral("SELECT uuid FROM deletion_order ORDER BY rowid")))
        order.append(row.value(QStringLiteral("uuid")).toString());
    // A folder is marked only after the folders inside it, so "top" comes last.
    EXPECT_EQ(order, (QStringList { "deep", "middle", "top" }));
    EXPECT_EQ(resource(a.uuid)->state, QVObjectState::deleted);
    EXPECT_EQ(resource(c.uuid)->state, QVObjectState::deleted);
    EXPECT_EQ(resource(keep.uuid)->state, QVObjectState::active);
    EXPECT_EQ(linkCount(*c.internalId), 0);
    EXPECT_TRUE(stored<QVTask>("t")->syncFields.contains(QStringLiteral("resources")));
    // Of the three files only the one in "other" is left.
    EXPECT_EQ(storedFiles(), QStringList { QVFileResource(keep).originalFileName() });
    // A folder that does not exist is no error.
    await(DeleteFileFolderUsecase(filesServices(), QStringLiteral("nowhere")).exec());
}

} // namespace

namespace {

// Newest first across the autumn clock change, where one wall-clock hour names two instants, and
// over ordinary days before and after it.
TEST(ResourceContainersTest, NewestFirstOrdersByInstantAcrossTheClockChange)
{
    // qgetenv() returns an empty array for an unset variable as well as for an empty one, so a
    // separate flag is needed to restore the right one of the two.
    const QByteArray savedZone = qgetenv("TZ");
    const bool zoneWasSet = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read TZ again; without it the old zone could stay in use.
    tzset();
    // 27 October 2024: 03:00 summer time becomes 02:00 winter time.
    const qint64 summerHalfPastTwo = QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC).toSecsSinceEpoch();
    // The base is 00:30 UTC, shown as 02:30 in summer time. Adding 3600 seconds gives 01:30 UTC,
    // again shown as 02:30, now in winter time; adding 2400 gives winter 02:10. That one is later
    // than summer 02:30 although its clock reading is earlier, so sorting by wall-clock time would
    // swap the two.
    const std::pair<const char *, qint64> stamps[] = {
        { "winter-02:30", summerHalfPastTwo + 3600 }, { "summer-02:30", summerHalfPastTwo },
        { "winter-02:10", summerHalfPastTwo + 2400 }, { "day-before", summerHalfPastTwo - 86400 },
        { "day-after", summerHalfPastTwo + 86400 },   { "day-after-later", summerHalfPastTwo + 90000 },
        { "summer-02:10", summerHalfPastTwo - 1200 },
    };
    QList<QVResource> resources;
    for (const auto &[name, seconds] : stamps) {
        QVResource resource(QVResourceType::image, QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime),
                            QString(), std::nullopt);
        resource.uuid = QString::fromLatin1(name);
        // Both dates are equal, so sorting by change and by creation must give the same order.
        resource.changedDate = resource.creationDate;
        resources.append(resource);
    }
    QList<QVResource> byChange = resources;
    // Both sorts run while the Berlin zone is still set, because the dates are in local time and
    // are resolved through the zone in force.
    ResourceContainers::sortNewestFirst(byChange, ResourceContainers::Date::change);
    ResourceContainers::sortNewestFirst(resources, ResourceContainers::Date::creation);
    // The zone is restored before any check, so other tests in the process do not inherit it.
    if (zoneWasSet)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    tzset();
    const QStringList expected { "day-after-later", "day-after",    "winter-02:30", "winter-02:10",
                                 "summer-02:30",    "summer-02:10", "day-before" };
    for (const QList<QVResource> *sorted : { &resources, &byChange }) {
        QStringList uuids;
        for (const QVResource &resource : *sorted)
            uuids.append(resource.uuid);
        EXPECT_EQ(uuids, expected);
    }
}

} // namespace
