/*
 * Drives the file viewer at three depths: the bloc alone, the file view alone, and the whole
 * screen with its buttons and keys. A test stores files through the fixture, opens one of them,
 * sends events or clicks, and compares the state, the stored record or the disk afterwards. Work
 * in the bloc is asynchronous, so a check that depends on it comes after a wait for the bloc to be
 * idle or for the result itself. Files have a shown name and a stored name, and several tests
 * depend on the two staying apart.
 */
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/resources/d_resource_view.h"
#include "features/resources/file_view.h"
#include "features/resources/resource_view_bloc.h"
#include "features/resources/video_view_section.h"
#include "file_screens_fixture.h"

#include <QtCore/QBuffer>
#include <QtMultimedia/QMediaPlayer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using testing_support::await;
using testing_support::waitUntil;

namespace {

class ResourceViewTest : public FileScreensTest
{
protected:
    // Returns a bloc that has finished its first load, so callers can read its state at once.
    // Which neighbours the file gets depends on the three optional arguments: a list type, a
    // resource type, or a ready list in given.
    ResourceViewBloc *open(const QVResource &shown, std::optional<ResourceListType> listType,
                           std::optional<QList<ResourceFileContainer>> given = std::nullopt,
                           std::optional<QVResourceType> resourceType = std::nullopt)
    {
        auto *bloc = new ResourceViewBloc(filesServices(), given, container(shown), listType, resourceType);
        // The fixture owns the bloc from here; the returned pointer is valid until the test ends.
        blocs.emplace_back(bloc);
        send(*bloc, ResourceViewRequestDataEvent {});
        return bloc;
    }
    // Adds one event and runs the event loop until the bloc is idle. The ASSERT leaves this helper
    // but not the calling test, so after a timeout the test goes on with an unfinished state.
    void send(ResourceViewBloc &bloc, ResourceViewEvent event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    }
    static QStringList names(const ResourceViewBloc &bloc)
    {
        QStringList result;
        for (const ResourceFileContainer &file : bloc.state().attachedFiles)
            result.append(file.fileData.fileName);
        return result;
    }
    // Destroyed before the members of the base fixture, so the blocs go while the services they
    // were built with still exist.
    std::vector<std::unique_ptr<ResourceViewBloc>> blocs;
};

TEST_F(ResourceViewTest, ListsByKindStepAroundAndWrap)
{
    // The last number sets the order: the expected list runs new.png (1), clip.mp4 (2), old.jpg
    // (3), whatever the order of the attach calls.
    const QVResource oldPhoto = attach("old.jpg", "old", AttachedFileType::image, std::nullopt, 3);
    const QVResource clip = attach("clip.mp4", "clip", AttachedFileType::video, std::nullopt, 2);
    const QVResource newPhoto = attach("new.png", "new", AttachedFileType::image, std::nullopt, 1);
    attach("notes.txt", "notes", AttachedFileType::file);

    // The image list takes in the video too, so a clip can be opened in the middle of it and has a
    // neighbour on both sides.
    ResourceViewBloc *photos = open(clip, ResourceListType::image);
    EXPECT_EQ(names(*photos), (QStringList { "new.png", "clip.mp4", "old.jpg" }));
    EXPECT_EQ(photos->state().rfContainerIndex, 1);
    // The four bytes of "clip", the contents given to attach.
    EXPECT_EQ(photos->state().fileSize, 4);
    // Starts at index 1: the first step reaches old.jpg at 2, the second runs off the end and
    // lands on new.png at 0.
    send(*photos, ResourceViewNextResourceEvent {});
    send(*photos, ResourceViewNextResourceEvent {});
    EXPECT_EQ(photos->state().fileContainer.fileData.fileName, QStringLiteral("new.png"));
    // Back from index 0 wraps to the last file, index 2.
    send(*photos, ResourceViewPrevResourceEvent {});
    EXPECT_EQ(photos->state().fileContainer.fileData.fileName, QStringLiteral("old.jpg"));

    // A video opened by resource type steps through images and videos together.
    EXPECT_EQ(names(*open(newPhoto, std::nullopt, std::nullopt, QVResourceType::video)).size(), 3);
    EXPECT_EQ(names(*open(oldPhoto, ResourceListType::file)), QStringList { "notes.txt" });
    // The dashboard's and the media list type give no list: the opened file stays alone.
    ResourceViewBloc *none = open(oldPhoto, ResourceListType::media);
    EXPECT_TRUE(none->state().attachedFiles.isEmpty());
    EXPECT_FALSE(none->state().fileInfo.has_value());
    // Without a list there is nothing to step to, so the event has to leave the opened file as it
    // is.
    send(*none, ResourceViewNextResourceEvent {});
    EXPECT_EQ(none->state().fileContainer.fileData.fileName, QStringLiteral("old.jpg"));
}

TEST_F(ResourceViewTest, RenamingKeepsTheStoredNameAndTheMetadataOrder)
{
    // Starts out synced, so that isSynced tells whether a rename has written the record: storing a
    // change clears it.
    const QVResource report = synced(attach("Report.PDF", "report", AttachedFileType::file));
    ResourceViewBloc *bloc = open(report, ResourceListType::file);
    send(*bloc, ResourceViewRequestRenameFileEvent {});
    EXPECT_TRUE(bloc->state().isFileRenaming);

    // Unchanged: nothing stored, editing ends.
    send(*bloc, ResourceViewRenameFileEvent { bloc->state().fileContainer, QStringLiteral("Report.PDF") });
    EXPECT_FALSE(bloc->state().isFileRenaming);
    EXPECT_TRUE(resource(report.uuid)->isSynced);

    // Letter case alone is a change.
    send(*bloc, ResourceViewRenameFileEvent { bloc->state().fileContainer, QStringLiteral("report.PDF") });
    const QVResource renamed = *resource(report.uuid);
    EXPECT_FALSE(renamed.isSynced);
    EXPECT_EQ(renamed.changedDate, now());
    // Compared as a string and not as parsed JSON, which pins the order of the keys as well. The
    // new name goes into fileName, originalFileName keeps the stored name, and 6 is the length of
    // "report".
    EXPECT_EQ(renamed.metaData,
              QStringLiteral(R"({"fileName":"report.PDF","originalFileName":"%1","fileSize":6})")
                  .arg(storedName(report)));
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(bloc->state().fileContainer.fileData.fileName, QStringLiteral("report.PDF"));
    // The list holds its own copy of the file's data, so the new name is checked there as well as
    // in the opened file.
    EXPECT_EQ(names(*bloc), QStringList { "report.PDF" });
    // A rename changes metadata alone; the file on disk stays under its stored name.
    EXPECT_TRUE(QFile::exists(QDir(storePath()).filePath(storedName(report))));

    // The bar marks the cut, which is at the last dot: "archive.tar.gz" gives "archive.tar" and
    // ".gz". Without a dot the extension is empty, and with a leading dot alone the base is empty.
    // The two parts joined give the name back.
    const std::pair<QString, QString> cases[] = { { "Report.PDF", "Report|.PDF" },
                                                  { "archive.tar.gz", "archive.tar|.gz" },
                                                  { "README", "README|" },
                                                  { ".bashrc", "|.bashrc" } };
    for (const auto &[name, parts] : cases) {
        const auto [base, extension] = ResourceViewBloc::splitExtension(name);
        EXPECT_EQ(base + QLatin1Char('|') + extension, parts) << name.toStdString();
    }
}

TEST_F(ResourceViewTest, AGivenListReadsFreshNamesDropsDeletedFilesAndKeepsItsOrder)
{
    const QVResource a = attach("a.txt", "aaa", AttachedFileType::file);
    const QVResource b = attach("b.txt", "bbb", AttachedFileType::file);
    const QVResource c = attach("c.txt", "ccc", AttachedFileType::file);
    // These containers are built before the two saves below, so they still carry the old name of
    // a.txt and show b.txt as present.
    const QList<ResourceFileContainer> given = { container(c), container(a), container(b) };
    save(a.copyWith({ .metaData = QVFileResource::encodeMetaData("renamed.txt", storedName(a), 3) }));
    save(b.copyWith({ .state = QVObjectState::deleted }));
    ResourceViewBloc *bloc = open(c, std::nullopt, given);
    // Three files were given as c, a, b. The deleted b drops out, a shows its new name, and c
    // stays in front, where sorting by name would leave it too, but the given order and not the
    // attach order is what puts it there.
    EXPECT_EQ(names(*bloc), (QStringList { "c.txt", "renamed.txt" }));
}

TEST_F(ResourceViewTest, BroadcastsReloadOncePerTurnAndFolderMovesAreStored)
{
    fileFolder("scans");
    const QVResource scan = attach("scan.txt", "scan", AttachedFileType::file, QStringLiteral("scans"));
    ResourceViewBloc *bloc = open(scan, ResourceListType::file);
    ASSERT_TRUE(bloc->state().parentItem);
    EXPECT_EQ(bloc->state().parentItem->uuid, QStringLiteral("scans"));

    // Connected after the first load has ended, so the count starts at zero for the broadcasts
    // alone.
    int emissions = 0;
    QObject::connect(bloc, &BlocBase::stateChanged, bloc, [&] { ++emissions; });
    // One task change and two resource changes, sent without returning to the event loop in
    // between; together they may cause a single reload.
    for (int i = 0; i < 3; ++i)
        changes->notify(DataChange(i == 0 ? QVObjectType::task : QVObjectType::resource));
    // Lets the event loop run so that a deferred reload can begin. Right after notify the bloc may
    // still be idle, and the wait below would then pass too early.
    QTest::qWait(50);
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(emissions, 1);

    // Two ways to leave a folder are tried: a chosen row without a uuid, and no row at all. The
    // first check accepts an unset and an empty folder alike, the second asks for an unset one.
    SelectionListItem noFolder;
    send(*bloc, ResourceViewParentFolderChangedEvent { noFolder });
    // The no-folder row's empty uuid: out of every folder.
    EXPECT_EQ(resource(scan.uuid)->fileFolderUuid.value_or(QString()), QString());
    send(*bloc, ResourceViewParentFolderChangedEvent { std::nullopt });
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(resource(scan.uuid)->fileFolderUuid, std::nullopt);
    EXPECT_FALSE(bloc->state().parentItem);
}

TEST_F(ResourceViewTest, SectionsByKind)
{
    // The contents are just the letters "jpg", so the section cannot depend on the picture being
    // decodable. The .heic file has the same kind but is expected in the file section: the kind
    // alone does not decide.
    const QVResource photo = attach("p.jpg", "jpg", AttachedFileType::image);
    const QVResource heic = attach("p.heic", "heic", AttachedFileType::image);
    const QVResource clip = attach("v.mp4", "mp4", AttachedFileType::video);
    const QVResource text = attach("notes.md.txt", "# Title", AttachedFileType::file);
    // One byte over the limit, which moves a .txt file from the text section to the file section.
    const QVResource big =
        attach("big.txt", QByteArray(FileView::maxTextBytes + 1, 'x'), AttachedFileType::file);
    const QVResource pdf = attach("a.pdf", "pdf", AttachedFileType::file);
    const QVResource song = attach("s.mp3", "mp3", AttachedFileType::audio);
    const QVResource missing = attach("gone.jpg", "gone", AttachedFileType::image);
    // The record stays while its local copy goes, so an image without a file on this device falls
    // back to the file section.
    removeLocally(missing);
    const std::pair<QVResource, FileView::Section> table[] = {
        { photo, FileView::Section::image }, { heic, FileView::Section::file },
        { clip, FileView::Section::video },  { text, FileView::Section::text },
        { big, FileView::Section::file },    { pdf, FileView::Section::file },
        { song, FileView::Section::file },   { missing, FileView::Section::file },
    };
    for (const auto &[record, section] : table)
        EXPECT_EQ(FileView::sectionFor(container(record)), section)
            << QVFileResource(record).fileName().toStdString();

    // The view is fed a hand-made state, without a bloc. The text widget is looked up by its
    // object name and may appear after show returns, hence the wait.
    ResourceViewState state;
    state.fileContainer = container(text);
    FileView view({});
    view.show(state);
    EXPECT_TRUE(
        waitUntil([&] { return view.findChild<QWidget *>(QStringLiteral("MarkdownText")) != nullptr; }));
}

// Guards the reuse of the media player: showing another video changes its source and keeps the
// object, and showing the same stored file again leaves the source alone.
TEST_F(ResourceViewTest, OnePlayerServesVideosOneAfterAnother)
{
    const QVResource first = attach("one.mp4", "one", AttachedFileType::video);
    const QVResource second = attach("two.mp4", "two", AttachedFileType::video);
    const QVResource photo = attach("p.jpg", "jpg", AttachedFileType::image);
    FileView view({});
    ResourceViewState state;
    state.fileContainer = container(first);
    view.show(state);
    ASSERT_TRUE(view.video());
    // Remembered to compare the address after the next show; a rebuilt video section would give
    // another player.
    QMediaPlayer *player = view.video()->player();
    state.fileContainer = container(second);
    view.show(state);
    EXPECT_EQ(view.video()->player(), player);
    // The player reads the file under its stored name, not under the shown name "two.mp4".
    EXPECT_TRUE(player->source().toLocalFile().endsWith(storedName(second)));
    // A rename keeps the stored name: the player is not touched.
    state.fileContainer.fileData.fileName = QStringLiteral("renamed.mp4");
    const QUrl source = player->source();
    view.show(state);
    EXPECT_EQ(player->source(), source);
    state.fileContainer = container(photo);
    view.show(state);
    // A picture has no video section, so video() is null here and player is not used any further.
    EXPECT_FALSE(view.video());
    // Playback itself (a real video, a media back end and an audio sink) is not tested: offscreen
    // runs have no sink, and the player is not started there (VideoViewSection::hasMediaBackend).
}

class ViewerScreenTest : public ResourceViewTest
{
protected:
    // Unlike open, this builds the whole screen and shows it first, then asks for the data. It
    // needs a list type that yields a list: with the media type fileInfo stays empty and the wait
    // below would time out.
    DResourceView *show(const QVResource &shown, ResourceListType listType)
    {
        auto *bloc =
            new ResourceViewBloc(filesServices(), std::nullopt, container(shown), listType, std::nullopt);
        // The bloc is handed to the view and is not put into blocs. The cloud service is passed as
        // a function, so it is looked up when the view asks for it.
        auto *view = new DResourceView(
            bloc, ResourceViewDependencies { filesServices(), {}, [this] { return cloud.get(); } });
        views.emplace_back(view);
        view->resize(870, 720);
        view->show();
        // The arrow keys are shortcuts of the active window.
        QApplication::setActiveWindow(view);
        view->setFocus();
        bloc->add(ResourceViewRequestDataEvent {});
        // Idle alone is not enough, since the bloc may be idle before it takes up the event; a
        // filled fileInfo shows that the load has happened.
        EXPECT_TRUE(waitUntil([bloc] { return !bloc->isBusy() && bloc->state().fileInfo.has_value(); }));
        return view;
    }
    // Declared in the derived fixture, so the screens are destroyed before blocs and before the
    // services of the base.
    std::vector<std::unique_ptr<QWidget>> views;
};

TEST_F(ViewerScreenTest, ArrowsKeysShareButtonAndTheLastDelete)
{
    // Just b is synced, and the share button follows that: hidden on a, visible on b. With two
    // files in the list either arrow key leads to the other one.
    const QVResource a = attach("a.txt", "aaa", AttachedFileType::file, std::nullopt, 2);
    const QVResource b = synced(attach("b.txt", "bbb", AttachedFileType::file, std::nullopt, 1));
    DResourceView *view = show(a, ResourceListType::file);
    EXPECT_TRUE(view->nextButton()->isVisible());
    EXPECT_FALSE(view->shareButton()->isVisible());
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return view->bloc()->state().fileContainer.fileData.fileName == "b.txt"; }));
    EXPECT_TRUE(view->shareButton()->isVisible());
    QTest::keyClick(view, Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return view->bloc()->state().fileContainer.fileData.fileName == "a.txt"; }));

    // While the name is edited the arrows move the cursor.
    view->renameButton()->click();
    ASSERT_TRUE(waitUntil([&] { return view->nameEditor()->isVisible(); }));
    // The editor holds the base of the name; ".txt" is kept aside and joined on again when the
    // name is confirmed, so "Summary" is stored as "Summary.txt".
    EXPECT_EQ(view->nameEditor()->toPlainText(), QStringLiteral("a"));
    QTest::keyClick(view->nameEditor(), Qt::Key_Right);
    // Gives a wrongly triggered step the time to change the file before the check.
    QTest::qWait(20);
    EXPECT_EQ(view->bloc()->state().fileContainer.fileData.fileName, QStringLiteral("a.txt"));
    view->nameEditor()->setPlainText(QStringLiteral("Summary"));
    view->confirmNameButton()->click();
    ASSERT_TRUE(waitUntil([&] { return resource(a.uuid)->metaData.contains("Summary.txt"); }));
    // Storing the name can set off a reload that starts a turn later. Waiting for idle, letting
    // the loop run and waiting again covers both, so the delete below meets a settled list.
    ASSERT_TRUE(waitUntil([&] { return !view->bloc()->isBusy(); }));
    QTest::qWait(20);
    ASSERT_TRUE(waitUntil([&] { return !view->bloc()->isBusy(); }));

    // Deleting one of two steps on; deleting the last closes the viewer.
    MessageDialogTestSeam::answerNextWithButton(0);
    // The answer has to be queued before the click that opens the question, and one answer serves
    // one dialog, which is why it is queued again for the second delete.
    view->deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] { return view->bloc()->state().attachedFiles.size() == 1; }));
    EXPECT_FALSE(view->nextButton()->isVisible());
    EXPECT_EQ(view->bloc()->state().fileContainer.fileData.fileName, QStringLiteral("b.txt"));
    MessageDialogTestSeam::answerNextWithButton(0);
    view->deleteButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !view->isVisible(); }));
    // Deleting marks the record and keeps it, so it can still be read here. It is polled apart
    // from the closing of the view, as either may come first.
    EXPECT_TRUE(waitUntil([&] { return resource(b.uuid)->state == QVObjectState::deleted; }));
}

TEST_F(ViewerScreenTest, SaveAsOnAMissingFileDownloadsFirst)
{
    QVResource report = attach("report.txt", "report", AttachedFileType::file);
    // A synced name may hold path separators.
    report = save(report.copyWith(
        { .metaData = QVFileResource::encodeMetaData("a/b\\report.txt", storedName(report), 6) }));
    // Gone from this device but available from the server under its stored name: the state in
    // which saving has to download first.
    removeLocally(report);
    serverFiles.insert(storedName(report), "report");
    DResourceView *view = show(report, ResourceListType::file);
    // The .txt name would give the text section if the file were local.
    EXPECT_EQ(view->fileView()->section(), FileView::Section::file);
    EXPECT_EQ(DResourceView::suggestedSaveName(QStringLiteral("a/b\\report.txt")),
              QStringLiteral("a_b_report.txt"));
    const QString target = sources.filePath(QStringLiteral("copy.txt"));
    FileDialogs::setNextPaths({ target });
    // Keeps the download pending, so the order of the steps can be observed: one request goes out,
    // nothing is written to the target for 30 ms, and the copy appears after the release.
    holdDownloads = true;
    view->saveAsButton()->click();
    ASSERT_TRUE(waitUntil([&] { return downloads.size() == 1; }));
    QTest::qWait(30);
    EXPECT_FALSE(QFile::exists(target)); // the dialog waits for the download
    holdDownloads = false;
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    // The finished download reloads the viewer: the file is local now.
    ASSERT_TRUE(waitUntil([&] { return view->bloc()->state().fileContainer.isLocal; }));
    // Leaves no queued path behind for a later dialog.
    FileDialogs::clearNextPaths();

    QDir(testing_support::screenshotFolder()).mkpath(QStringLiteral("."));
    EXPECT_TRUE(view->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("viewer_file.png"))));
}

TEST_F(ViewerScreenTest, ScreenshotOfAPicture)
{
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(QColor(0x3C, 0x8D, 0xBC));
    // The buffer writes into png through a pointer, so png has to outlive it and holds the encoded
    // picture once save returns.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    attach("harbour.png", png, AttachedFileType::image, std::nullopt, 1);
    // The extra byte makes the contents differ from the first file, while a PNG reader stops at
    // the end chunk and still finds the same picture.
    const QVResource shown = attach("sunset.png", png + "x", AttachedFileType::image);
    DResourceView *view = show(shown, ResourceListType::image);
    EXPECT_EQ(view->fileView()->section(), FileView::Section::image);
    // Time for the picture to be loaded and painted before the grab. The test checks that the
    // image file could be written, not what it shows.
    QTest::qWait(200);
    EXPECT_TRUE(view->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("viewer_picture.png"))));
}

} // namespace
