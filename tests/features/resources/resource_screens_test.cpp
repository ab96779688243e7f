/*
 * Drives the file list, photo grid and dashboard screens, and the grid page's paste layer, against
 * a real test database and file store. Screens get their outside effects (picker, recorder, drop
 * import, viewer, navigation) as closures that write into fixture fields or read prepared answers
 * from them, so a test sets the answers, acts on the widget and then checks fields, bloc state and
 * stored records. Reads, imports and downloads run as coroutines on the event loop, which is why
 * results are mostly waited for. Screens must be destroyed before the base fixture releases the
 * cloud actions and the store.
 */
#include "core/domain/util/file_size_formatter.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/image_thumbnail.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/lists/box_sliver.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/lists/qv_grid_view.h"
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"
#include "core/presentation/widgets/lists/qv_sliver_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/video_thumbnail_service.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/lists/common/image_list_tile.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/method_links.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/lists/files/dashboard_screen.h"
#include "features/lists/files/resource_screen.h"
#include "features/lists/files/resources_auto_scroll.h"
#include "features/lists/files/resources_bloc.h"
#include "features/lists/files/resources_list_page.h"
#include "features/shared/files/grid_page.h"
#include "file_screens_fixture.h"
#include "internal/service_locator.h"

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Each test gets a fresh instance, so the recorded calls start empty and prepared answers start
// unset. The closures made by services() capture this object, which ties the screens' lifetime to
// it.
class ResourceScreensTest : public FileScreensTest
{
protected:
    void TearDown() override
    {
        // The screens' closures return the raw pointer of `cloud`, which the base TearDown resets,
        // so the screens have to go first.
        screens.clear();
        FileScreensTest::TearDown();
    }

    // Builds a new set of dependencies at each call, but all sets share the same fixture fields,
    // so records from several screens in one test end up in the same lists.
    ResourceScreenDependencies services()
    {
        ResourceScreenDependencies result { .importServices = importServices(),
                                            .folderDialog = { .files = filesServices() } };
        // Only records the drop: nothing is imported, and the folder type is ignored.
        result.dropFiles = [this](QList<PlatformFileData> files, std::optional<QString> folder,
                                  QVFileFolderType) {
            dropped.append({ files, folder });
        };
        // The answer is read when the picker is asked for, so a test sets `nextPick` just before
        // pressing the button. It is not cleared afterwards: a second pick returns the same files
        // again.
        result.pickFiles = [this](QWidget *, PickerFileType type) -> QCoro::Task<QList<PlatformFileData>> {
            pickerTypes.append(type);
            co_return nextPick;
        };
        result.recordAudioNote = [this](QWidget *) -> QCoro::Task<std::optional<PlatformFileData>> {
            co_return nextRecording;
        };
        result.openLocation = [this](QString location) { locations.append(location); };
        // Both objects are looked up at call time. The pull-to-refresh source is null unless the
        // test has set one.
        result.cloudActions = [this] { return cloud.get(); };
        result.pullToRefresh = [this] { return refreshSource.get(); };
        // Keeps only the file name, in opening order, which is enough to tell which tap led to the
        // viewer.
        result.openViewer = [this](QWidget *, ResourceFileContainer container, ResourceListType) {
            viewed.append(container.fileData.fileName);
        };
        return result;
    }
    // Shown with the widgets' `environment`, as the shell's window hands it on.
    ResourceScreen *screen(ResourceListType type, std::optional<QString> folder,
                           WidgetEnvironment environment = {})
    {
        // The third argument stays empty in these tests. Ownership moves to `screens` on the next
        // line, so the returned pointer is valid until TearDown and callers must not delete it.
        auto *shown = new ResourceScreen(type, folder, std::nullopt, services());
        screens.emplace_back(shown);
        // Environment and theme are attached before show(), because widgets may ask for them when
        // they first appear, as the grid page does for its paste layer.
        WidgetEnvironment::carry(shown, std::move(environment));
        theme.setTheme(AppThemes::dark());
        theme.carry(shown);
        shown->resize(900, 700);
        shown->show();
        // Waits for the first read to end, so callers can check rows at once. It is EXPECT and not
        // ASSERT because a fatal assertion needs a void function; after a timeout the screen is
        // still returned.
        EXPECT_TRUE(
            waitUntil([shown] { return !shown->bloc()->state().isLoading && !shown->bloc()->isBusy(); }));
        return shown;
    }
    static ResourcesListPage *page(ResourceScreen *shown)
    {
        // The cast gives null for a dashboard, whose content is a DashboardScreen, so this is for
        // list screens only; callers use the result unchecked.
        return qobject_cast<ResourcesListPage *>(shown->content());
    }
    static QString headerTitle(ResourceScreen *shown)
    {
        auto *header = page(shown)->header()->findChild<ListHeader *>(QStringLiteral("ListHeader"));
        // The marker keeps a missing header apart from a header with an empty title, which is a
        // valid result for untitled and unknown folders.
        return header ? header->title() : QStringLiteral("<none>");
    }
    void saveShot(QWidget *widget, const QString &name)
    {
        // The folder is created first because saving an image does not create missing directories.
        QDir(testing_support::screenshotFolder()).mkpath(QStringLiteral("."));
        EXPECT_TRUE(widget->grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
    // Looks through attachments first, then folders, in the state as it is now. Null means the
    // uuid is in neither list, which tests also use to see that a row has left.
    ListItemRef rowOf(ResourceScreen *shown, const QString &uuid)
    {
        for (const ListItemRef &item : shown->bloc()->state().items + shown->bloc()->state().fileFolders) {
            if (item->uuid == uuid)
                return item;
        }
        return nullptr;
    }

    // Set before calling screen() in tests that pull; otherwise the list gets no source.
    std::shared_ptr<PullToRefreshSource> refreshSource;
    ThemeHolder theme; // the dark theme, with its palette, as the shell's window carries it
    // Owns the shown screens; several can be alive at once in one test.
    std::vector<std::unique_ptr<ResourceScreen>> screens;
    // One entry for each drop: the files and the target folder's uuid.
    QList<std::pair<QList<PlatformFileData>, std::optional<QString>>> dropped;
    QList<PickerFileType> pickerTypes;
    // An empty list stands for a cancelled picker.
    QList<PlatformFileData> nextPick;
    // No value stands for a recorder closed without a recording.
    std::optional<PlatformFileData> nextRecording;
    QStringList locations;
    QStringList viewed;
};

// Each case opens a new screen after changing the database, so its first read already sees the
// change and no refresh is involved.
TEST_F(ResourceScreensTest, PlaceholderFolderRowsAndHeaders)
{
    ResourceScreen *empty = screen(ResourceListType::file, QStringLiteral("file_root"));
    ASSERT_TRUE(empty->findChild<ListPlaceholder *>());
    EXPECT_EQ(empty->findChild<ListPlaceholder *>()->link(), MethodLinks::files());
    EXPECT_EQ(headerTitle(empty), translate(QStringLiteral("other_files")));

    fileFolder("taxes");
    ResourceScreen *withFolder = screen(ResourceListType::file, QStringLiteral("file_root"));
    // A folder alone counts as content: the placeholder is gone although there is still no file.
    EXPECT_FALSE(withFolder->findChild<ListPlaceholder *>());
    EXPECT_EQ(page(withFolder)->folderList()->rowModel()->rowCount(), 1);

    const std::pair<ResourceListType, QString> kinds[] = { { ResourceListType::image, "photo_and_video" },
                                                           { ResourceListType::audio, "audio_recordings" } };
    for (const auto &[type, key] : kinds)
        EXPECT_EQ(headerTitle(screen(type, std::nullopt)), translate(key));

    QVFileFolder untitled = object<QVFileFolder>(QStringLiteral("untitled"));
    untitled.title = QString();
    save(untitled);
    EXPECT_EQ(headerTitle(screen(ResourceListType::file, QStringLiteral("untitled"))), QString());
    EXPECT_EQ(headerTitle(screen(ResourceListType::file, QStringLiteral("unknown-folder"))), QString());
}

class SignedInSource : public PullToRefreshSource
{
public:
    bool isSignedIn() const override { return signedIn; }
    QCoro::Task<> refresh() override
    {
        // Counted before the first suspension, so the number is already up when the call returns
        // its task. The pull test relies on this by checking it right after the mouse release.
        ++refreshes;
        QTimer timer;
        // The 20 ms keep the refresh pending for a while, so the indicator has to wait for it
        // before going idle. The timer lives in the coroutine's frame and ends with it.
        timer.start(20);
        co_await timer;
    }
    // A plain field: changing it tells nobody, so the test must emit signedInChanged() itself.
    bool signedIn = true;
    int refreshes = 0;
};

TEST_F(ResourceScreensTest, PullingDownSynchronisesWhileSignedInAndTheBodyCrossFades)
{
    auto source = std::make_shared<SignedInSource>();
    refreshSource = source;
    // The indicator hands its pull to the source the screen's services give.
    fileFolder("taxes");
    ResourceScreen *shown = screen(ResourceListType::file, QStringLiteral("file_root"));
    ResourcesListPage *list = page(shown);
    QVRefreshIndicator *indicator = list->refreshIndicator();
    ASSERT_TRUE(indicator->isPullEnabled());

    // Pulled down by the header, well past a sixth of the page's height.
    QWidget *header = list->header();
    // The pointer is kept in global coordinates and mapped back for each event, so the travel
    // stays right even if the header moves along with the pull.
    QPoint pointer = header->mapToGlobal(QPoint(20, 10));
    QTest::mousePress(header, Qt::LeftButton, {}, header->mapFromGlobal(pointer));
    // 40 steps of 5 pixels make 200; a sixth of the 700 pixel screen is about 117.
    for (int step = 0; step < 40; ++step) {
        pointer += QPoint(0, 5);
        QTest::mouseMove(header, header->mapFromGlobal(pointer));
    }
    // Armed is checked while the button is still down, as the release is what starts the refresh.
    EXPECT_EQ(indicator->state(), QVRefreshIndicator::State::armed);
    QTest::mouseRelease(header, Qt::LeftButton, {}, header->mapFromGlobal(pointer));
    EXPECT_EQ(source->refreshes, 1);
    EXPECT_TRUE(waitUntil([&] { return indicator->state() == QVRefreshIndicator::State::idle; }, 10000));

    source->signedIn = false;
    Q_EMIT source->signedInChanged();
    EXPECT_FALSE(indicator->isPullEnabled());

    // Rows give way to the placeholder: the old body fades out over 300 ms; a re-read with the
    // same kind of body does not fade.
    // (The first read's fade from the loading figure is over by now.)
    ASSERT_TRUE(waitUntil([&] { return !list->bodyFadeOverlay(); }, 3000));
    // The folder is still there, so this read ends with rows again and must leave no overlay.
    shown->bloc()->requestData();
    ASSERT_TRUE(waitUntil([&] { return !shown->bloc()->isBusy(); }));
    EXPECT_FALSE(list->bodyFadeOverlay());
    // Deleted straight in the database; the read requested next turns the empty result into the
    // placeholder.
    exec(QStringLiteral("DELETE FROM \"FileFolder\""));
    shown->bloc()->requestData();
    ASSERT_TRUE(waitUntil([&] { return list->findChild<ListPlaceholder *>() != nullptr; }));
    ASSERT_TRUE(list->bodyFadeOverlay());
    // The overlay carries the fading opacity. Just after the swap it must still be above zero,
    // otherwise the old body would have vanished at once.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(list->bodyFadeOverlay()->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_GT(effect->opacity(), 0.0);
    EXPECT_TRUE(waitUntil([&] { return !list->bodyFadeOverlay(); }, 3000));
}

TEST_F(ResourceScreensTest, DesktopDropsFollowTheKindOfTheList)
{
    fileFolder("trip", std::nullopt, QVFileFolderType::media);
    ResourceScreen *audio = screen(ResourceListType::audio, QStringLiteral("audio_root"));
    // One fitting name is enough: the photo alone is refused by an audio list, but the photo
    // together with a recording is accepted.
    EXPECT_FALSE(page(audio)->acceptsFiles({ "beach.jpg" }));
    EXPECT_TRUE(page(audio)->acceptsFiles({ "beach.jpg", "memo.m4a" }));

    ResourceScreen *trip = screen(ResourceListType::image, QStringLiteral("trip"));
    QVFileDropTarget *target = QVFileDropTarget::of(page(trip));
    ASSERT_TRUE(target);
    // Entering offers names only, the files themselves come with the drop. That is why each call
    // leaves the other half empty.
    EXPECT_TRUE(await(target->didEnter({ QStringList { "beach.jpg", "notes.txt" }, std::nullopt })));
    EXPECT_TRUE(page(trip)->isDragOver());
    const QList<PlatformFileData> files = { sourceFile("beach.jpg", "b"), sourceFile("notes.txt", "n") };
    target->didDrop({ std::nullopt, files });
    EXPECT_FALSE(page(trip)->isDragOver());
    ASSERT_EQ(dropped.size(), 1);
    // Both files are passed on, including the text file that does not belong in a media folder:
    // the page does not filter the drop itself.
    EXPECT_EQ(dropped.first().first.size(), 2);
    EXPECT_EQ(dropped.first().second, QStringLiteral("trip"));
}

TEST_F(ResourceScreensTest, FolderRowsRefuseWhatTheParentRuleRefuses)
{
    fileFolder("docs");
    fileFolder("inner", QStringLiteral("docs"));
    const QVResource note = attach("note.txt", "note", AttachedFileType::file);
    ResourceScreen *shown = screen(ResourceListType::file, QStringLiteral("file_root"));
    ResourcesListPage *list = page(shown);
    const ListItemRef docs = rowOf(shown, QStringLiteral("docs"));
    ASSERT_TRUE(docs);
    // The folder onto itself, and a photo onto a file folder, are refused.
    EXPECT_FALSE(await(list->folderWillAccept("docs", QVFileFolderType::file, docs)));
    // A photo is not among the rows of a file list, so its item is put together by hand from a
    // stored image.
    auto photo = std::make_shared<ImageItemInfo>();
    photo->uuid = QStringLiteral("photo");
    photo->data = std::make_shared<const ResourceFileContainer>(
        container(attach("p.jpg", "jpg", AttachedFileType::image)));
    EXPECT_FALSE(await(list->folderWillAccept("docs", QVFileFolderType::file, photo)));
    // An attachment onto a folder of its kind moves, and the list reads again without it.
    const ListItemRef row = rowOf(shown, note.uuid);
    ASSERT_TRUE(row);
    EXPECT_FALSE(list->isHighlighted(QStringLiteral("docs")));
    // Accepting a hovering row also highlights the folder; the drop below clears the highlight
    // again.
    EXPECT_TRUE(await(list->folderWillAccept("docs", QVFileFolderType::file, row)));
    EXPECT_TRUE(list->isHighlighted(QStringLiteral("docs")));
    list->folderAccept(QStringLiteral("docs"), row);
    EXPECT_FALSE(list->isHighlighted(QStringLiteral("docs")));
    // The move runs in the background. Once the row has left the list, the stored record can be
    // checked for its new folder.
    ASSERT_TRUE(waitUntil([&] { return !rowOf(shown, note.uuid); }));
    EXPECT_EQ(resource(note.uuid)->fileFolderUuid, QStringLiteral("docs"));
}

TEST_F(ResourceScreensTest, TapsOnDownloadingMissingAndLocalFiles)
{
    const QVResource missing = attach("far.txt", "far", AttachedFileType::file);
    // The record stays in the database while its file is gone from the store, so a tap has to
    // download it first.
    removeLocally(missing);
    const QVResource local = attach("near.txt", "near", AttachedFileType::file);
    ResourceScreen *shown = screen(ResourceListType::file, QStringLiteral("file_root"));
    ResourcesListPage *list = page(shown);

    // Must be set before the tap; otherwise the download could end before the second tap meets it.
    holdDownloads = true;
    list->tapAttachment(container(missing));
    // The name is added at the start of the download, before it is held, so one entry means it is
    // under way.
    ASSERT_TRUE(waitUntil([&] { return downloads.size() == 1; }));
    list->tapAttachment(container(missing)); // under way: nothing
    // Gives a wrongly started second download time to show up, since an absence cannot be waited
    // for.
    QTest::qWait(30);
    EXPECT_EQ(downloads.size(), 1);
    EXPECT_TRUE(viewed.isEmpty());
    holdDownloads = false;
    ASSERT_TRUE(waitUntil([&] { return cloud->state().inProgressFiles.isEmpty(); }));

    list->tapAttachment(container(local));
    EXPECT_TRUE(waitUntil([&] { return viewed == QStringList { "near.txt" }; }));
    // After the download the far file is local and opens too.
    list->tapAttachment(container(missing));
    // The container is built anew from the record, so it sees the file that the download has
    // written.
    EXPECT_TRUE(waitUntil([&] { return viewed.size() == 2; }));
}

TEST_F(ResourceScreensTest, AutoScrollMovesTenPixelsEverySixteenMilliseconds)
{
    // Contents "0" to "39" differ on purpose: attach() finds a record by the hash of its content,
    // so equal contents could not give separate rows.
    for (int i = 0; i < 40; ++i)
        attach(QStringLiteral("f%1.txt").arg(i), QByteArray::number(i), AttachedFileType::file);
    ResourceScreen *shown = screen(ResourceListType::file, QStringLiteral("file_root"));
    SliverScrollView *view = page(shown)->scrollView();
    // The offset of 100 set next needs a laid out list that is long enough to scroll that far.
    ASSERT_TRUE(waitUntil([&] { return view->maximumScrollOffset() > 200; }));
    view->setScrollOffset(100);
    ResourcesAutoScroll *scroll = page(shown)->autoScroll();
    // The arguments are the pointer's position and the height of the view: 50 of 700 is near the
    // top, 690 near the bottom, 350 in the middle.
    scroll->dragUpdated(50, 700); // not dragging yet: ignored
    EXPECT_FALSE(scroll->isTimerRunning());
    scroll->dragStarted();
    QElapsedTimer clock;
    clock.start();
    scroll->dragUpdated(50, 700);
    ASSERT_TRUE(waitUntil([&] { return view->scrollOffset() == 0; }, 15000));
    // Ten ticks for 100 pixels.
    EXPECT_GE(clock.elapsed(), 9 * ResourcesAutoScroll::intervalMs);
    // The timer stops by itself at the top, though the pointer is still in the edge zone.
    EXPECT_TRUE(waitUntil([&] { return !scroll->isTimerRunning(); }));
    scroll->dragUpdated(690, 700);
    ASSERT_TRUE(waitUntil([&] { return view->scrollOffset() >= 30; }));
    // Scrolling began at 0, so whole steps leave a multiple of the step, however many ticks passed
    // before the check.
    EXPECT_EQ(view->scrollOffset() % ResourcesAutoScroll::step, 0);
    scroll->dragUpdated(350, 700); // the middle stops it
    EXPECT_FALSE(scroll->isTimerRunning());
    // Started again within the same drag, to show that ending the drag stops the timer without
    // another move.
    scroll->dragUpdated(690, 700);
    scroll->dragEnded();
    EXPECT_FALSE(scroll->isTimerRunning());
}

TEST_F(ResourceScreensTest, AddButtonsImportVideosAsVideosAndTheDashboardOutsideFolders)
{
    fileFolder("album", std::nullopt, QVFileFolderType::media);
    // Never shown: no tiles, so no video frame is being grabbed when the test ends.
    auto *album =
        new ResourceScreen(ResourceListType::image, QStringLiteral("album"), std::nullopt, services());
    screens.emplace_back(album);
    // Builds the content without showing the screen, so that page() has something to return.
    album->ensureBuilt();
    ASSERT_TRUE(waitUntil([album] { return !album->bloc()->state().isLoading; }));
    nextPick = { sourceFile("pic.jpg", "pic"), sourceFile("mov.mkv", "mov") };
    page(album)->addFiles();
    // Both imports must be done before the types are read, because resource() is dereferenced
    // below.
    ASSERT_TRUE(waitUntil([&] { return resource(sha256("mov")) && resource(sha256("pic")); }));
    EXPECT_EQ(pickerTypes.last(), PickerFileType::media);
    // The one media picker returns both kinds; the type is settled for each file, here .mkv as
    // video and .jpg as image.
    EXPECT_EQ(resource(sha256("mov"))->type, QVResourceType::video);
    EXPECT_EQ(resource(sha256("pic"))->type, QVResourceType::image);
    EXPECT_EQ(resource(sha256("mov"))->fileFolderUuid, QStringLiteral("album"));

    ResourceScreen *dashboard = screen(ResourceListType::all, std::nullopt);
    auto *board = qobject_cast<DashboardScreen *>(dashboard->content());
    ASSERT_TRUE(board);
    nextPick = { sourceFile("clip.mov", "clip") };
    board->addOfType(PickerFileType::video);
    ASSERT_TRUE(waitUntil([&] { return resource(sha256("clip")).has_value(); }));
    EXPECT_EQ(resource(sha256("clip"))->type, QVResourceType::video);
    // The dashboard has no folder of its own, so its imports are stored without one.
    EXPECT_EQ(resource(sha256("clip"))->fileFolderUuid, std::nullopt);
    // A cancelled picker adds nothing.
    nextPick = {};
    const int before = int(rows("SELECT uuid FROM Resource").size());
    board->addOfType(PickerFileType::image);
    QTest::qWait(50);
    EXPECT_EQ(int(rows("SELECT uuid FROM Resource").size()), before);
    board->rows().at(1)->click();
    EXPECT_EQ(locations.last(), QStringLiteral("/resource_audio_recordings/audio_root"));

    // A recorded note is imported as audio; its raw recording goes once the copy is stored.
    nextRecording = sourceFile("07032026090502.wav", "voice");
    // The path is copied out to check the raw file before and after the import.
    const QString raw = *nextRecording->path;
    ASSERT_TRUE(QFile::exists(raw));
    board->addAudioNote();
    ASSERT_TRUE(waitUntil([&] { return resource(sha256("voice")).has_value(); }));
    EXPECT_EQ(resource(sha256("voice"))->type, QVResourceType::audio);
    // The raw file may go a little after the record appears, hence a wait and not a direct check.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(raw); }, 1000));
}

TEST_F(ResourceScreensTest, DashboardCountsAndTextsBeforeTheFirstRead)
{
    // No read is requested, so the dashboard has to build its texts from the initial state. The
    // bloc is declared first and thus outlives the screen that points to it.
    ResourcesBloc idle(importServices(), {}, ResourceListType::all);
    DashboardScreen before(&idle, services());
    EXPECT_EQ(before.subtitleOf(0),
              translatePlural(QStringLiteral("created_files_format"), 0, { { "count", "0" } }));

    // Three images of 100 bytes and two videos of 1000 give 5 files and 2300 bytes in the first
    // row. The fill letters differ so that each file has its own hash. The 4 byte memo counts in
    // the audio row only.
    for (int i = 0; i < 3; ++i)
        attach(QStringLiteral("p%1.jpg").arg(i), QByteArray(100, char('a' + i)), AttachedFileType::image);
    for (int i = 0; i < 2; ++i)
        attach(QStringLiteral("v%1.mp4").arg(i), QByteArray(1000, char('k' + i)), AttachedFileType::video);
    attach("memo.m4a", "memo", AttachedFileType::audio);
    ResourceScreen *shown = screen(ResourceListType::all, std::nullopt);
    auto *board = qobject_cast<DashboardScreen *>(shown->content());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->subtitleOf(0),
              translatePlural(QStringLiteral("created_files_space_format"), 5,
                              { { "count", "5" }, { "space", FileSizeFormatter::formatFileSize(2300) } }));
    EXPECT_TRUE(board->subtitleOf(1).startsWith(QStringLiteral("1 ")));
    saveShot(shown, QStringLiteral("files_dashboard.png"));
}

// A video's still picture: a sky over a field with a sun, for the screenshot. Only for "clip.mp4";
// the other videos have none.
class SceneStills : public VideoThumbnailService
{
public:
    QCoro::Task<bool> writeThumbnail(QString videoPath, QString thumbnailPath, QSize, int quality,
                                     std::stop_token) override
    {
        // False means that no picture was written, and the tile then keeps its placeholder.
        if (!videoPath.endsWith(QStringLiteral("clip.mp4")))
            co_return false;
        QImage frame(320, 180, QImage::Format_RGB32);
        frame.fill(QColor(120, 180, 235));
        QPainter painter(&frame);
        painter.fillRect(QRect(0, 120, 320, 60), QColor(70, 150, 60));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 210, 60));
        painter.drawEllipse(QPointF(240, 55), 28, 28);
        // Painting must be finished before the image is saved.
        painter.end();
        co_return frame.save(thumbnailPath, "JPEG", quality);
    }
};

TEST_F(ResourceScreensTest, ScreenshotsOfAFileListAndThePhotoGrid)
{
    testing_support::TempFolder stills;
    ImageThumbnail::setCacheFolder(stills.path());
    // Declared after the temporary folder, so it runs first and the cache path is reset before
    // that folder goes.
    const auto resetStills = qScopeGuard([] { ImageThumbnail::setCacheFolder(QString()); });
    fileFolder("Invoices");
    fileFolder("Holiday", std::nullopt, QVFileFolderType::media);
    attach("contract.pdf", "contract", AttachedFileType::file, std::nullopt, 40);
    attach("notes.md", "# notes", AttachedFileType::file, std::nullopt, 2);
    const QVResource far = attach("budget.xlsx", "budget", AttachedFileType::file, std::nullopt, 1);
    removeLocally(far);
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int i = 0; i < 5; ++i) {
        // Hues 0, 60, 120, 180 and 240 give five different PNGs, and so five records. Their ages
        // of 0 to 80 days spread them over time.
        picture.fill(QColor::fromHsv(i * 60, 160, 220));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        attach(QStringLiteral("photo%1.png").arg(i), png, AttachedFileType::image, std::nullopt, i * 20);
    }
    // A video with a still picture and one without (the placeholder).
    attach("clip.mp4", "clip", AttachedFileType::video, std::nullopt, 1);
    attach("broken.mp4", "broken", AttachedFileType::video, std::nullopt, 21);
    // Each picture is taken once the rows have cross-faded in over the loading indicator.
    ResourceScreen *files = screen(ResourceListType::file, QStringLiteral("file_root"));
    ASSERT_TRUE(waitUntil([&] { return !page(files)->bodyFadeOverlay(); }, 3000));
    saveShot(files, QStringLiteral("files_list.png"));
    ResourceScreen *photos = screen(ResourceListType::image, QStringLiteral("media_root"),
                                    { .videoThumbnails = std::make_shared<SceneStills>() });
    // The tiles are the grid's to make and remake: they are looked up at each look, never kept.
    const auto tiles = [photos] { return photos->findChildren<ImageListTile *>(); };
    // Every picture and still picture decoded, off the UI thread.
    ASSERT_TRUE(waitUntil([&] {
        // Seven tiles are five photos and two videos. The count matters: none_of is true for an
        // empty list, so without it the wait could end before any tile exists.
        const QList<ImageListTile *> shown = tiles();
        return !page(photos)->bodyFadeOverlay() && shown.size() == 7 &&
            std::ranges::none_of(shown, [](const ImageListTile *tile) { return tile->isLoading(); });
    }));
    // Six of the seven: broken.mp4 gets no still picture.
    EXPECT_EQ(std::ranges::count_if(tiles(), [](const ImageListTile *tile) { return tile->showsPicture(); }),
              6);
    saveShot(photos, QStringLiteral("photo_grid.png"));
}

TEST_F(ResourceScreensTest, GridPagePasteLayer)
{
    // Captured by reference, so the page sees a change only when it asks again;
    // refreshPasteLayer() after each change makes it do so.
    bool pasteable = false;
    GridPage::Options options;
    options.placeholderBuilder = [] { return new QLabel(QStringLiteral("empty")); };
    options.headerBuilder = [] { return new QLabel(QStringLiteral("header")); };
    options.canPaste = [&] { return pasteable; };
    options.pasteButtonBuilder = [] { return new QPushButton(QStringLiteral("paste")); };
    GridPage grid(options);
    grid.resize(600, 400);
    grid.show();
    EXPECT_TRUE(grid.gridView()->isShowingEmptyView());
    EXPECT_FALSE(grid.pasteButton());
    pasteable = true;
    grid.refreshPasteLayer();
    ASSERT_TRUE(grid.pasteButton());
    EXPECT_EQ(grid.pasteButton()->geometry().left(), GridPage::pasteSideMargin);
    EXPECT_EQ(grid.pasteButton()->geometry().width(), 600 - 2 * GridPage::pasteSideMargin);
    // QRect::bottom() is the last row inside the rectangle, one less than the real edge, hence the
    // added 1.
    EXPECT_EQ(grid.pasteButton()->geometry().bottom() + 1, 400 - GridPage::pasteBottomMargin);
    pasteable = false;
    grid.refreshPasteLayer();
    EXPECT_FALSE(grid.pasteButton());
}

// A page whose options leave out the paste layer takes its window's when it first shows; a button
// that hides the layer from its own click is gone once the click has been handled.
TEST_F(ResourceScreensTest, GridPageTakesItsWindowsPasteLayer)
{
    bool pasteable = true;
    QWidget *page = nullptr;
    int installs = 0;
    // Declared after the flag, pointer and counter that its closures refer to, so it is destroyed
    // before them.
    QWidget window;
    WidgetEnvironment::carry(&window, { .gridPasteLayer = [&](QWidget *grid, std::function<void()> refresh) {
        ++installs;
        page = grid;
        PasteLayer layer;
        layer.canPaste = [&] { return pasteable; };
        layer.buttonBuilder = [&, grid, refresh] {
            auto *button = new QPushButton(QStringLiteral("paste"));
            // The refresh runs inside the button's own click and takes the button away, so
            // deleting it there and then would pull the object from under its signal. The grid as
            // context ends the connection with the page.
            QObject::connect(button, &QPushButton::clicked, grid, [&, refresh] {
                pasteable = false;
                refresh();
            });
            return button;
        };
        return layer;
    } });
    auto *layout = new QVBoxLayout(&window);
    GridPage::Options own;
    // Having options of its own, this page must not ask the window, and its own answer of false
    // keeps it without a button.
    own.canPaste = [] { return false; };
    own.pasteButtonBuilder = [] { return new QPushButton(QStringLiteral("own")); };
    auto *withOwn = new GridPage(own);
    auto *grid = new GridPage(GridPage::Options {});
    layout->addWidget(withOwn);
    layout->addWidget(grid);
    EXPECT_EQ(installs, 0); // nothing is asked before the page shows
    window.resize(600, 800);
    window.show();
    // One request for two pages: only the page without paste options asked.
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(page, grid);
    EXPECT_FALSE(withOwn->pasteButton());
    ASSERT_TRUE(grid->pasteButton());
    // QPointer turns null when the widget is deleted, which lets the last check tell "removed from
    // the page" from "really deleted".
    const QPointer<QWidget> button = grid->pasteButton();
    QTest::mouseClick(static_cast<QPushButton *>(button.data()), Qt::LeftButton);
    EXPECT_FALSE(grid->pasteButton());
    // Deferred deletions wait for the event loop, which does not run here by itself, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button);
}

} // namespace
