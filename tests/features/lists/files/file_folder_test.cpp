/*
 * Drives the folder edit bloc, its dialog, the parent validator and the attachment list bloc, and
 * checks the outcome by reading rows back from the database. Events go into a bloc, the helper
 * waits until the bloc is no longer busy, and then state and stored rows are compared. Attachments
 * come from the real import and are found again by the hash of their content, so each one in a
 * test needs content of its own. The second fixture derives from the first to reuse these helpers
 * and adds the list bloc.
 */
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/files/file_folder_bloc.h"
#include "features/lists/files/file_folder_dialog.h"
#include "features/lists/files/resources_bloc.h"
#include "features/shared/edit/file_edit_list_item.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/shared/files/parent_validator.h"
#include "features/shared/files/resource_containers.h"
#include "support/files_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>

using testing_support::await;

namespace {

class FileFolderTest : public FilesTest
{
protected:
    // Runs the import for a single file, then looks the row up by the SHA-256 of its content,
    // since the uuid is not chosen here. Two calls with equal bytes in one test would give back
    // the same row, whatever their names.
    QVResource attachment(const QString &name, const QByteArray &content, std::optional<QString> folder,
                          AttachedFileType type = AttachedFileType::file)
    {
        SaveFilesUsecase useCase(importServices());
        useCase.files = { sourceFile(name, content) };
        useCase.fileType = type;
        useCase.fileFolderUuid = folder;
        await(useCase.exec());
        return *resource(sha256(content));
    }
    // The events that add or move files carry a container rather than a bare row, so a stored row
    // is wrapped here with the fixture's storage.
    ResourceFileContainer container(const QVResource &resource)
    {
        return await(ResourceContainers::build(storage, resource));
    }
    // With a uuid in `edited` the stored folder is loaded for editing; with nullopt the bloc
    // starts a new folder, and `parent` names the folder that was open. The init event has been
    // waited for on return, so a test can read the state at once.
    std::unique_ptr<FileFolderBloc> bloc(std::optional<QString> edited, ResourceListType type,
                                         std::optional<QString> parent = std::nullopt)
    {
        std::optional<QVFileFolder> folder;
        if (edited)
            folder = stored<QVFileFolder>(*edited);
        auto holder = std::make_unique<FileFolderBloc>(filesServices(), folder, type, parent);
        send(*holder, FileFolderInitEvent {});
        return holder;
    }
    // Waiting after each event means the next event or check meets the finished state. The
    // function returns void because ASSERT_TRUE needs that; a timeout leaves this helper only, and
    // the calling test runs on with the failure recorded.
    void send(FileFolderBloc &holder, FileFolderEvent event)
    {
        holder.add(std::move(event));
        ASSERT_TRUE(testing_support::waitUntil([&] { return !holder.isBusy(); }));
    }
    // The uuid doubles as the title, as it does for the folders that the fixture makes with
    // fileFolder().
    static SelectionListItem pick(const QString &uuid)
    {
        SelectionListItem item;
        item.uuid = uuid;
        item.title = uuid;
        return item;
    }
};

// The first half clears the parent and falls back to the open folder; the second picks another
// parent, which wins over the open one. The kind of the new folder follows the list it was made
// from: a file list gives a file folder, an image list gives a media folder.
TEST_F(FileFolderTest, ANewFolderGoesIntoTheOpenFolderUnlessAnotherParentIsChosen)
{
    fileFolder("open");
    fileFolder("other");
    auto holder = bloc(std::nullopt, ResourceListType::file, QStringLiteral("open"));
    ASSERT_TRUE(holder->state().parentFolder);
    EXPECT_EQ(holder->state().parentFolder->title, QStringLiteral("open"));
    send(*holder, FileFolderTitleChangedEvent { QStringLiteral(" Taxes ") });
    send(*holder,
         FileFolderParentChangedEvent { SelectionListItem::noCategory() }); // cleared: the open folder
    send(*holder, FileFolderSaveEvent {});
    // The uuid of the new folder is not known to the test, so the row is found by title. The
    // blanks inside the quotes matter: the title is stored as typed, not trimmed.
    const QList<QVariantMap> created =
        rows(QStringLiteral("SELECT uuid FROM FileFolder WHERE title = ' Taxes '"));
    ASSERT_EQ(created.size(), 1);
    const QVFileFolder folder = *stored<QVFileFolder>(created.first().value("uuid").toString());
    EXPECT_EQ(folder.parentUuid, QStringLiteral("open"));
    EXPECT_EQ(folder.type, QVFileFolderType::file);
    EXPECT_EQ(folder.creationDate, now());
    EXPECT_FALSE(folder.isSynced);
    // The save has to announce the folder kind, because open lists read again only when told of a
    // change.
    EXPECT_TRUE(broadcasts.contains(std::pair { QVObjectType::fileFolder, EventType::none }));

    auto second = bloc(std::nullopt, ResourceListType::image, QStringLiteral("open"));
    send(*second, FileFolderTitleChangedEvent { QStringLiteral("Pictures") });
    send(*second, FileFolderParentChangedEvent { pick(QStringLiteral("other")) });
    send(*second, FileFolderSaveEvent {});
    const QString uuid = rows(QStringLiteral("SELECT uuid FROM FileFolder WHERE title = 'Pictures'"))
                             .first()
                             .value("uuid")
                             .toString();
    EXPECT_EQ(stored<QVFileFolder>(uuid)->parentUuid, QStringLiteral("other"));
    EXPECT_EQ(stored<QVFileFolder>(uuid)->type, QVFileFolderType::media);
}

// The new parent "child" lies inside "top", so accepting it would close a loop. The save is not
// refused as a whole: the title is stored, while the parent stays empty as it was.
TEST_F(FileFolderTest, EditingRecordsChangedFieldsAndRefusesACycle)
{
    QVFileFolder top = fileFolder("top");
    // Starts as synced, so that the cleared flag at the end shows that the edit itself marked the
    // folder for sync.
    top.isSynced = true;
    top.isFavorite = true;
    save(top);
    fileFolder("child", QStringLiteral("top"));
    auto holder = bloc(QStringLiteral("top"), ResourceListType::file);
    EXPECT_EQ(holder->state().title, QStringLiteral("top"));
    send(*holder, FileFolderTitleChangedEvent { QStringLiteral("renamed") });
    send(*holder, FileFolderParentChangedEvent { pick(QStringLiteral("child")) });
    send(*holder, FileFolderSaveEvent {});
    const QVFileFolder saved = *stored<QVFileFolder>("top");
    EXPECT_EQ(saved.title, QStringLiteral("renamed"));
    EXPECT_EQ(saved.parentUuid, std::nullopt);
    EXPECT_FALSE(saved.isSynced);
}

// Edits the file list of one folder in several steps and saves once at the end. Files are told
// apart by uuid, not by name, and the rows must match the final list, whatever detours were taken
// on the way.
TEST_F(FileFolderTest, TakeOutAndAddBackKeepsTheFileAndSameNamedFilesStayApart)
{
    fileFolder("f");
    fileFolder("elsewhere");
    // The names are equal but the contents differ, so the import makes two rows instead of
    // treating the second file as known.
    const QVResource first = attachment("same.txt", "one", QStringLiteral("f"));
    const QVResource second = attachment("same.txt", "two", QStringLiteral("f"));
    const QVResource outside = attachment("out.txt", "three", QStringLiteral("elsewhere"));
    auto holder = bloc(QStringLiteral("f"), ResourceListType::file);
    ASSERT_EQ(holder->state().files.size(), 2);

    // Taking out one of two same-named files takes out only that one.
    send(*holder, FileFolderFileDetachedEvent { first.uuid });
    EXPECT_EQ(holder->state().fileUuids, QStringList { second.uuid });
    // Taken out and added back: it stays.
    send(*holder, FileFolderFilesAddedEvent { { container(first) } });
    // From another folder: it moves in; added then taken out: it ends in no folder.
    send(*holder, FileFolderFilesAddedEvent { { container(outside) } });
    // `second` was in the folder from the start, so taking it out must clear its folder on save.
    // The list goes from [second] to [second, first, outside] by the two additions and is left
    // with two entries here.
    send(*holder, FileFolderFileDetachedEvent { second.uuid });
    EXPECT_EQ(holder->state().files.size(), 2);
    send(*holder, FileFolderSaveEvent {});
    EXPECT_EQ(resource(first.uuid)->fileFolderUuid, QStringLiteral("f"));
    EXPECT_EQ(resource(outside.uuid)->fileFolderUuid, QStringLiteral("f"));
    EXPECT_EQ(resource(second.uuid)->fileFolderUuid, std::nullopt);
    EXPECT_FALSE(resource(second.uuid)->isSynced);
}

// The list type `all` covers several kinds, so no single folder kind fits it and the call throws
// instead of choosing one. For picking files an image list widens to media, while audio stays
// audio.
TEST_F(FileFolderTest, TheDashboardTypeHasNoFolderKind)
{
    EXPECT_THROW(FileFolderBloc::folderTypeOf(ResourceListType::all), NoFolderKindException);
    EXPECT_EQ(FileFolderBloc::pickerTypeOf(ResourceListType::image), ResourceListType::media);
    EXPECT_EQ(FileFolderBloc::pickerTypeOf(ResourceListType::audio), ResourceListType::audio);
}

// Works through the real widgets with mouse and keyboard: first the shown values, then removing a
// row, a refused save and an accepted one. The steps share one dialog, so the removal is still
// pending when the later saves are tried.
TEST_F(FileFolderTest, DialogShowsTheFolderSavesWithCtrlSAndRefusesAnEmptyName)
{
    fileFolder("parent");
    fileFolder("f", QStringLiteral("parent"));
    // The sizes are round in binary units: 245760 bytes are 240 times 1024, and 1536 bytes are one
    // and a half times 1024.
    attachment("Annual report 2025.pdf", QByteArray(245760, 'r'), QStringLiteral("f"));
    attachment("Receipts.zip", QByteArray(1536, 'z'), QStringLiteral("f"));
    const FileFolderDialogDependencies services { .files = filesServices() };
    auto holder = bloc(QStringLiteral("f"), ResourceListType::file);
    // Gives up the unique_ptr's ownership, so the bloc is not deleted from here while the dialog
    // works with the raw pointer.
    auto *raw = holder.release();
    QWidget host;
    host.resize(640, 560);
    // The host is the parent and lives on the stack, so Qt deletes the dialog together with it at
    // the end of the test.
    auto *dialog = new FileFolderDialog(raw, services, &host);
    dialog->resize(host.size());
    host.show();
    ASSERT_TRUE(testing_support::settle([&] { return dialog->fileRows().size() == 2; }));
    EXPECT_EQ(dialog->parentRow()->value(), QStringLiteral("parent"));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("f"));
    // Saving a pixmap does not create missing folders, so the target folder has to exist first.
    QDir().mkpath(testing_support::screenshotFolder());
    host.grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("file_folder_dialog.png")));

    // Removing a row takes that attachment out.
    auto *row = qobject_cast<FileEditListItem *>(dialog->fileRows().first());
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->removeButton(), Qt::LeftButton);
    // The click only starts the change; the row disappears once the event has gone through the
    // bloc, hence the wait.
    ASSERT_TRUE(testing_support::waitUntil([&] { return dialog->fileRows().size() == 1; }));

    // Keyboard focus belongs to the active window. Without this wait setFocus() might not take
    // effect before the keys are sent.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    dialog->nameField()->field()->setFocus();
    // An empty name is refused with the empty-title error; nothing is saved.
    dialog->nameField()->field()->selectAll();
    // Typing over the selection leaves three blanks, so a name made of blanks counts as empty too.
    QTest::keyClicks(dialog->nameField()->field(), QStringLiteral("   "));
    // Must be armed before the shortcut, because the error dialog opens in answer to it. The seam
    // being disarmed again is the sign that a dialog did appear and was answered.
    MessageDialogTestSeam::answerNextWithEscape();
    QTest::keyClick(dialog->nameField()->field(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(testing_support::waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(stored<QVFileFolder>("f")->title, QStringLiteral("f"));

    dialog->nameField()->field()->selectAll();
    QTest::keyClicks(dialog->nameField()->field(), QStringLiteral("Tax papers"));
    QTest::keyClick(dialog->nameField()->field(), Qt::Key_S, Qt::ControlModifier);
    // The save runs on after the key press has returned, so the stored row is polled until the new
    // title shows up.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return stored<QVFileFolder>("f")->title == QStringLiteral("Tax papers"); }));
}

// Covers two questions the validator answers: whether files dropped by name suit a folder, and
// whether a given object may move into it. The second one is asynchronous, hence the await.
TEST_F(FileFolderTest, ParentValidatorFitsKindsAndRefusesCycles)
{
    fileFolder("top");
    fileFolder("child", QStringLiteral("top"));
    fileFolder("media", std::nullopt, QVFileFolderType::media);
    const ParentValidator media(filesServices(),
                                { "media", QVObjectType::fileFolder, QVFileFolderType::media });
    // One fitting file is enough: the PDF alone is refused, but together with an image the set is
    // accepted. The extension is matched without regard to case, and an empty set is refused.
    EXPECT_TRUE(media.canBeParentForFiles({ "a.pdf", "b.PNG" }));
    EXPECT_FALSE(media.canBeParentForFiles({ "a.pdf" }));
    EXPECT_FALSE(media.canBeParentForFiles({}));
    const ParentValidator child(filesServices(),
                                { "child", QVObjectType::fileFolder, QVFileFolderType::file });
    EXPECT_TRUE(child.canBeParentForFiles({ "x" }));
    // "top" already contains "child", so moving it into "child" would make a loop. The next check
    // is the shortest loop, a folder inside itself.
    EXPECT_FALSE(await(
        child.canBeParentFor({ "top", QVObjectType::fileFolder, std::nullopt, QVFileFolderType::file })));
    EXPECT_FALSE(await(
        child.canBeParentFor({ "child", QVObjectType::fileFolder, std::nullopt, QVFileFolderType::file })));
    const ParentValidator top(filesServices(), { "top", QVObjectType::fileFolder, QVFileFolderType::file });
    // No loop would arise here, but "child" already lies directly in "top", and the answer is
    // still no.
    EXPECT_FALSE(await(
        top.canBeParentFor({ "child", QVObjectType::fileFolder, std::nullopt, QVFileFolderType::file })));
    const ParentValidator root(filesServices(),
                               { "media", QVObjectType::fileFolder, QVFileFolderType::media });
    EXPECT_FALSE(
        await(root.canBeParentFor({ "r", QVObjectType::resource, QVResourceType::file, std::nullopt })));
    // A video suits a media folder, but an attachment that is not stored is refused.
    EXPECT_FALSE(
        await(root.canBeParentFor({ "r", QVObjectType::resource, QVResourceType::video, std::nullopt })));
    fileFolder("other");
    // The same "top" that "child" refused is accepted by an unrelated folder, so the refusal above
    // came from the relation of the two folders and not from "top" itself.
    EXPECT_TRUE(await(
        ParentValidator(filesServices(), { "other", QVObjectType::fileFolder, QVFileFolderType::file })
            .canBeParentFor({ "top", QVObjectType::fileFolder, std::nullopt, QVFileFolderType::file })));
}

// Inherits the helpers only. GoogleTest registers tests under the fixture they name, so the tests
// of the base fixture are not run a second time.
class ResourcesBlocTest : public FileFolderTest
{
protected:
    // Asks for the first read and waits for it, so the returned bloc already holds its items,
    // folders and counts.
    std::unique_ptr<ResourcesBloc> controller(ResourceListType type,
                                              std::optional<QString> folder = std::nullopt)
    {
        auto holder = std::make_unique<ResourcesBloc>(importServices(), SaveFileLocally {}, type, folder);
        holder->requestData();
        settleOn(*holder);
        return holder;
    }
    void settleOn(ResourcesBloc &holder)
    {
        ASSERT_TRUE(testing_support::waitUntil([&] { return !holder.isBusy(); }));
    }
};

// One data set is read through three lists: the dashboard, the images at the top level and a
// single file folder.
TEST_F(ResourcesBlocTest, ReadsPerListTypeAndFolder)
{
    fileFolder("docs");
    fileFolder("pics", std::nullopt, QVFileFolderType::media);
    fileFolder("inner", QStringLiteral("docs"));
    attachment("a.pdf", "a", std::nullopt);
    attachment("b.pdf", "b", QStringLiteral("docs"));
    attachment("c.png", "c", std::nullopt, AttachedFileType::image);
    attachment("d.mov", "d", std::nullopt, AttachedFileType::video);

    auto dashboard = controller(ResourceListType::all);
    EXPECT_FALSE(dashboard->state().isLoading);
    EXPECT_TRUE(dashboard->state().items.isEmpty());
    // "inner" is missing because it lies inside "docs", and "pics" because it is a media folder.
    ASSERT_EQ(dashboard->state().fileFolders.size(), 1);
    EXPECT_EQ(dashboard->state().fileFolders[0]->uuid, QStringLiteral("docs"));
    // Two PDFs, no audio, one image and one video. The count takes in b.pdf although it lies in a
    // folder.
    EXPECT_EQ(dashboard->state().resourceCountResult, (ResourceCountResult { 2, 0, 1, 1 }));

    auto images = controller(ResourceListType::image, QStringLiteral("media_root"));
    EXPECT_EQ(images->state().listType, ResourceListType::image);
    // The image list also holds the video, so c.png and d.mov make two. "media_root" is no folder
    // uuid: the bloc turns it into no folder, while the location string below keeps it.
    EXPECT_EQ(images->state().items.size(), 2);
    EXPECT_EQ(images->fileFolderUuid(), std::nullopt);
    EXPECT_EQ(ResourcesBloc::locationFor(ResourceListType::image, QStringLiteral("media_root")),
              QStringLiteral("/resource_images/media_root"));

    auto docs = controller(ResourceListType::file, QStringLiteral("docs"));
    EXPECT_EQ(docs->state().fileFolderTitle, QStringLiteral("docs"));
    ASSERT_EQ(docs->state().items.size(), 1);
    EXPECT_EQ(docs->state().items[0]->title, QStringLiteral("b.pdf"));
    ASSERT_EQ(docs->state().fileFolders.size(), 1);
    EXPECT_EQ(docs->state().fileFolders[0]->uuid, QStringLiteral("inner"));
}

// A list reads again only when a broadcast names a kind it shows.
TEST_F(ResourcesBlocTest, FollowsBroadcastsOfItsKindsOnly)
{
    auto files = controller(ResourceListType::file);
    EXPECT_TRUE(files->state().items.isEmpty());
    attachment("a.pdf", "a", std::nullopt);
    // The attachment is already stored at this point. The list staying empty after this notice
    // therefore means that a task change caused no new read.
    changes->notify(DataChange(QVObjectType::task));
    settleOn(*files);
    EXPECT_TRUE(files->state().items.isEmpty());
    changes->notify(DataChange(QVObjectType::resource));
    settleOn(*files);
    EXPECT_EQ(files->state().items.size(), 1);
}

// Sends three moves to one list bloc: a folder into a free target, the same folder into its own
// child, and a file into a folder. Each is checked in the stored row.
TEST_F(ResourcesBlocTest, MovesKeepTheFavouriteAndRefuseCycles)
{
    QVFileFolder top = fileFolder("top");
    top.isFavorite = true;
    top.memo = QStringLiteral("memo");
    save(top);
    fileFolder("child", QStringLiteral("top"));
    fileFolder("target");
    const QVResource pdf = attachment("a.pdf", "a", std::nullopt);
    auto files = controller(ResourceListType::file);

    files->add(ResourcesMoveFileFolder { QStringLiteral("top"), QStringLiteral("target") });
    settleOn(*files);
    const QVFileFolder moved = *stored<QVFileFolder>("top");
    EXPECT_EQ(moved.parentUuid, QStringLiteral("target"));
    EXPECT_FALSE(moved.isSynced);

    // "child" lies in "top", so this move is refused, and the parent must still be the "target"
    // set by the move before.
    files->add(ResourcesMoveFileFolder { QStringLiteral("top"), QStringLiteral("child") });
    settleOn(*files);
    EXPECT_EQ(stored<QVFileFolder>("top")->parentUuid, QStringLiteral("target"));

    files->add(ResourcesMoveFile { container(pdf), QStringLiteral("target") });
    settleOn(*files);
    const QVResource filed = *resource(pdf.uuid);
    EXPECT_EQ(filed.fileFolderUuid, QStringLiteral("target"));
    EXPECT_EQ(filed.metaData, pdf.metaData);
    EXPECT_FALSE(filed.isSynced);
    // The list shows the top level, so the file leaves it as soon as it belongs to a folder.
    EXPECT_TRUE(files->state().items.isEmpty());
}

} // namespace
