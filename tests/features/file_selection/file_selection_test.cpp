/*
 * Checks the choosing of stored attachments at several levels: the state holder alone, the dialog
 * that returns a result, the popup with its rows and tiles, and the transfer badge of a single
 * tile. FileSelectionTest feeds them from a source whose lambdas read the lists `stored` and
 * `carried` at each call, so a test acts out a changed store by changing a list and requesting the
 * data again. Events enter through the bloc's add, and its state is compared after settle has seen
 * it idle. The popup tests send keys and clicks and poll until the rows follow.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/lists/qv_grid_view.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/file_selection/file_selection_bloc.h"
#include "features/file_selection/file_selection_dialog.h"
#include "features/file_selection/file_selection_list_item.h"
#include "features/file_selection/file_selection_popup.h"
#include "features/file_selection/image_selection_list_item.h"
#include "features/shared/files/grid_page.h"
#include "internal/service_locator.h"
#include "support/test_support.h"
#include "support/themed_test_window.h"
#include "support/widget_test_window.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// The resource is of the image type in all tests, also where files are asked for: which kind of
// row is built depends on the type requested from the source. An internal id is set each time
// because ids and the source read it unchecked.
ResourceFileContainer attachment(qint64 id, const QString &name, bool local = true)
{
    ResourceFileContainer file;
    file.resource = QVResource(QVResourceType::image, QDateTime(), QString(), std::nullopt);
    file.resource->internalId = id;
    file.fileData.fileName = name;
    file.isLocal = local;
    return file;
}

// Keeps the order of the list, so comparisons with it check the order too. Each file must have a
// resource with an internal id.
QList<qint64> ids(const QList<ResourceFileContainer> &files)
{
    QList<qint64> result;
    for (const ResourceFileContainer &file : files)
        result.append(*file.resource->internalId);
    return result;
}

// A store of attachments in memory: `stored` are listed (one section), `carried` are the task's.
class FileSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override { Localization::setLocale(QStringLiteral("en")); }

    // Takes the value by copy, so the task owns its answer and later changes to the fixture's
    // lists do not reach it.
    template<typename T> static QCoro::Task<T> ready(T value) { co_return value; }

    // The lambdas capture the fixture, so the source must not be used after the test. The two
    // counters let a test prove that a read took place or was left out.
    FileSelectionSource source()
    {
        FileSelectionSource result;
        result.taskFiles = [this](FileSelectionListType, qint64) {
            ++taskReads;
            return ready(carried);
        };
        result.storedFiles = [this](FileSelectionListType type) {
            ++storeReads;
            ListInfo info;
            info.sections.append({ QStringLiteral("m"), QStringLiteral("March, 2024"), 0 });
            for (const ResourceFileContainer &file : std::as_const(stored)) {
                // Pictures come as picture rows, the other kinds as file rows.
                const auto fill = [&file](auto row) {
                    row->uuid = QString::number(*file.resource->internalId);
                    row->title = file.fileData.fileName;
                    row->data = std::make_shared<ResourceFileContainer>(file);
                    return row;
                };
                if (type == FileSelectionListType::image)
                    info.items.append(fill(std::make_shared<ImageItemInfo>()));
                else
                    info.items.append(fill(std::make_shared<FileItemInfo>()));
            }
            return ready(info);
        };
        return result;
    }
    // Calling it again replaces the former bloc, so a reference returned earlier is no longer
    // valid; the tests read through `bloc` instead.
    FileSelectionBloc &open(FileSelectionListType type, std::optional<qint64> task)
    {
        bloc = std::make_unique<FileSelectionBloc>(type, task, source());
        bloc->add(FsRequestDataEvent {});
        settle();
        return *bloc;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return !bloc->isBusy(); }));
    }
    // Waits after each toggle, so the next one starts from a finished state.
    void tap(const ResourceFileContainer &file)
    {
        bloc->add(FsSelectItemEvent { file });
        settle();
    }

    // The three files cover the cases that matter: x is stored and carried by the task, y is
    // stored only, and cloudOnly is carried but not in the store.
    ResourceFileContainer x = attachment(1, QStringLiteral("x.png"));
    ResourceFileContainer y = attachment(2, QStringLiteral("y.png"));
    ResourceFileContainer cloudOnly = attachment(3, QStringLiteral("cloud.png"), false);
    QList<ResourceFileContainer> stored { x, y };
    QList<ResourceFileContainer> carried { x, cloudOnly };
    int taskReads = 0;
    int storeReads = 0;
    std::unique_ptr<FileSelectionBloc> bloc;
};

TEST_F(FileSelectionTest, TogglesFollowTheFourRules)
{
    open(FileSelectionListType::image, 7);
    // The task's cloud-only attachment is not listed but stays carried.
    EXPECT_EQ(ids(bloc->state().initialFiles), (QList<qint64> { 1, 3 }));
    EXPECT_EQ(bloc->state().items.size(), 2);
    EXPECT_TRUE(bloc->state().isSelected(x));
    EXPECT_FALSE(bloc->state().isSelected(y));

    // The steps build on one another and their order matters. A carried file that is un-picked
    // counts as detached, a stored one that is picked counts as attached, and a second tap takes
    // either back. So x goes to detached {1} and back to none, and y to attached {2} and back; the
    // last two steps leave both lists filled for the reload below.
    const struct
    {
        const char *what;
        ResourceFileContainer file;
        QList<qint64> attached;
        QList<qint64> detached;
    } steps[] = {
        { "un-pick a carried one", x, {}, { 1 } },
        { "take the un-pick back", x, {}, {} },
        { "pick a stored one", y, { 2 }, {} },
        { "take the pick back", y, {}, {} },
        { "pick again", y, { 2 }, {} },
        { "un-pick again", x, { 2 }, { 1 } },
    };
    for (const auto &step : steps) {
        tap(step.file);
        EXPECT_EQ(ids(bloc->state().attachedFiles), step.attached) << step.what;
        EXPECT_EQ(ids(bloc->state().detachedFiles), step.detached) << step.what;
    }

    // A reload (after a synchronisation) keeps the picks; one whose attachment left the store goes.
    stored = { x };
    bloc->add(FsRequestDataEvent {});
    settle();
    EXPECT_TRUE(bloc->state().attachedFiles.isEmpty());
    EXPECT_EQ(ids(bloc->state().detachedFiles), QList<qint64> { 1 });
    // One read by open and one by the reload; the toggles in between read nothing.
    EXPECT_EQ(storeReads, 2);
}

TEST_F(FileSelectionTest, WithoutATaskNothingStartsSelectedAndAllListsNothing)
{
    open(FileSelectionListType::file, std::nullopt);
    // Without a task there is nobody to ask for carried files. The same tap on x that detached it
    // in the test above therefore attaches it here.
    EXPECT_EQ(taskReads, 0);
    EXPECT_FALSE(bloc->state().isSelected(x));
    tap(x);
    EXPECT_EQ(ids(bloc->state().attachedFiles), QList<qint64> { 1 });

    // The first open has raised the counter, so it starts again from zero for the `all` type.
    storeReads = 0;
    open(FileSelectionListType::all, 7);
    EXPECT_TRUE(bloc->state().items.isEmpty());
    EXPECT_EQ(storeReads, 0);
}

TEST_F(FileSelectionTest, OnlySaveHandsThePicksBack)
{
    ThemedTestWindow window;
    auto *anchor = new QPushButton(window.window());
    anchor->show();
    const auto run = [&](const std::function<void(FileSelectionPopup *)> &action) {
        // The first value tells that the dialog has returned, the second what it returned. Both
        // are needed, since an empty selection is a valid outcome. The coroutine shares ownership,
        // so the pair lives as long as either side uses it.
        auto outcome = std::make_shared<std::pair<bool, std::optional<FileSelection>>>();
        // The lambda captures nothing and gets all it needs as parameters, which the coroutine
        // keeps in its frame while it is suspended in the dialog.
        auto dialog = [](std::shared_ptr<std::pair<bool, std::optional<FileSelection>>> into, QWidget *at,
                         FileSelectionSource with) -> QCoro::Task<> {
            into->second =
                co_await showFileSelectionDialog(at, 7, FileSelectionListType::image, std::move(with));
            into->first = true;
        }(outcome, anchor, source());
        FileSelectionPopup *popup = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            // The popup is ready once it is visible and has both rows; keys sent earlier would
            // find no row to act on.
            for (FileSelectionPopup *candidate : window.window()->findChildren<FileSelectionPopup *>())
                if (candidate->isVisible() && candidate->rows().size() == 2)
                    popup = candidate;
            return popup != nullptr;
        }));
        action(popup);
        EXPECT_TRUE(waitUntil([&] { return outcome->first; }));
        return outcome->second;
    };

    // Space on the second row picks Y; Ctrl+S saves.
    const std::optional<FileSelection> saved = run([&](FileSelectionPopup *popup) {
        popup->setFocus();
        // The first Down goes to the first row and the second to the one below it, so Space
        // toggles y and leaves x alone.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Space);
        ASSERT_TRUE(
            waitUntil([&] { return popup->rows().value(1) && popup->rows().value(1)->isSelected(); }));
        // x is carried by the task and thus selected from the start. As it was not touched, it
        // appears in neither list of the result.
        EXPECT_TRUE(popup->rows().value(0)->isSelected());
        QCoreApplication::processEvents();
        EXPECT_TRUE(popup->grab().save(
            QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("attachment_picker.png"))));
        QTest::keyClick(popup, Qt::Key_S, Qt::ControlModifier);
    });
    ASSERT_TRUE(saved);
    EXPECT_EQ(ids(saved->attachedFiles), QList<qint64> { 2 });
    EXPECT_TRUE(saved->detachedFiles.isEmpty());

    // "close", Escape and a click beside it hand nothing back, whatever was toggled.
    EXPECT_FALSE(run([](FileSelectionPopup *popup) {
        // Row 1 is toggled first so that there is a change to throw away; an empty result without
        // one would prove little.
        popup->rows().value(1)->tap();
        QTest::mouseClick(popup->findChild<QPushButton *>(QStringLiteral("close")), Qt::LeftButton);
    }));
    EXPECT_FALSE(run([](FileSelectionPopup *popup) {
        popup->rows().value(1)->tap();
        popup->setFocus();
        QTest::keyClick(popup, Qt::Key_Escape);
    }));
    // Popping the route plays the part of the click beside the popup, and again no selection comes
    // back.
    EXPECT_FALSE(run([&](FileSelectionPopup *) { RootNavigator::of(anchor)->pop(); }));
}

// A transfer source set by hand. Changing the fields informs nobody; a test has to call announce
// afterwards for a tile to take notice.
class Transfers : public CloudTransferSource
{
public:
    QHash<QString, double> downloads;
    std::optional<std::pair<QString, double>> upload;

    std::optional<double> downloadProgress(const QString &name) const override
    {
        // Keeps apart a file that is not being downloaded, which gives nothing, and one whose
        // download is listed at 0.0.
        if (!downloads.contains(name))
            return std::nullopt;
        return downloads.value(name);
    }
    std::optional<std::pair<QString, double>> uploadProgress() const override { return upload; }
    void announce() { Q_EMIT changed(); }
};

// The transfer badge of a tile: none for a present, synchronised file; the download for a file
// only in the cloud and the upload for one waiting to go up, each with its percentage only while
// that very file is transferred.
TEST(ImageSelectionListItemTest, BadgeTable)
{
    auto transfers = std::make_shared<Transfers>();
    transfers->downloads = { { QStringLiteral("down.png"), 0.4 }, { QStringLiteral("queued.png"), 0.0 } };
    transfers->upload = std::pair(QStringLiteral("up.png"), 0.25);
    using State = CloudIndicator::State;
    // In the states below the first value is the progress, the second is set for a file waiting to
    // go up, and the third while the file is moving. A download listed at 0.0 has the same state
    // as one not listed: queued does not count as moving.
    const struct
    {
        const char *what;
        const char *name;
        bool local;
        bool synced;
        std::optional<State> badge;
    } cases[] = {
        { "here and synchronised", "a.png", true, true, std::nullopt },
        { "here, waiting for its upload", "a.png", true, false, State { std::nullopt, true, false } },
        { "here, going up", "up.png", true, false, State { 0.25, false, true } },
        { "only in the cloud", "a.png", false, true, State {} },
        { "download queued", "queued.png", false, true, State {} },
        { "coming down", "down.png", false, true, State { 0.4, false, true } },
        { "coming down, never synchronised", "down.png", false, false, State { 0.4, false, true } },
    };
    for (const auto &c : cases) {
        ResourceFileContainer file = attachment(1, QStringLiteral("shown.png"), c.local);
        // Transfers are matched by the original name. The displayed name is the same "shown.png"
        // in all cases and is not known to the transfers, so a match by that name would find none
        // of them.
        file.fileData.originalFileName = QString::fromLatin1(c.name);
        file.resource->isSynced = c.synced;
        // The table is checked twice: on the function itself, then on a tile, which must have a
        // badge exactly when the function gives a state and must show that same state.
        EXPECT_EQ(ImageSelectionListItem::badgeFor(file, transfers.get()), c.badge) << c.what;
        ImageSelectionListItem tile(file, false, {}, transfers.get());
        EXPECT_EQ(tile.badge() != nullptr, c.badge.has_value()) << c.what;
        if (tile.badge())
            EXPECT_EQ(tile.badge()->state(), *c.badge) << c.what;
    }

    // A tile follows the transfer as it goes on.
    ResourceFileContainer coming = attachment(1, QStringLiteral("shown.png"), false);
    coming.fileData.originalFileName = QStringLiteral("down.png");
    ImageSelectionListItem tile(coming, false, {}, transfers.get());
    ASSERT_TRUE(tile.badge());
    // The value goes from 0.4 to 0.9 before the signal, since the tile reads it again when told of
    // a change. The badge is expected to follow without a new tile.
    transfers->downloads[QStringLiteral("down.png")] = 0.9;
    transfers->announce();
    EXPECT_EQ(tile.badge()->state().progress, 0.9);
}

TEST_F(FileSelectionTest, PicturesShowAsTilesAndFilesAsRows)
{
    TestWindow window;
    // The popup lives on the stack although it has a parent. It is declared after the window and
    // so is destroyed first, which takes it out of the parent's children before the parent deletes
    // them.
    FileSelectionPopup pictures(FileSelectionListType::image, 7, source(), std::nullopt, {}, window.window());
    pictures.show();
    ASSERT_TRUE(waitUntil([&] { return pictures.rows().size() == 2; }));
    for (FileSelectionListItem *row : pictures.rows()) {
        auto *tile = qobject_cast<ImageSelectionListItem *>(row);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->size(), QSize(ImageSelectionListItem::tileSize, ImageSelectionListItem::tileSize));
        // Tiles in view get their picture once laid out.
        EXPECT_TRUE(waitUntil([&] { return tile->image(); }));
    }
    // Side by side in one row of the grid.
    EXPECT_EQ(pictures.rows().value(0)->y(), pictures.rows().value(1)->y());
    EXPECT_LT(pictures.rows().value(0)->x(), pictures.rows().value(1)->x());
    // A click on the picture toggles the tile; the tiles stay, only their marks change.
    const QList<FileSelectionListItem *> before = pictures.rows();
    // Clicks the picture inside the tile, so the test also covers that the picture passes the
    // click on. The tile is looked up anew each time.
    const auto click = [&](int index) {
        QTest::mouseClick(qobject_cast<ImageSelectionListItem *>(pictures.rows().value(index))->image(),
                          Qt::LeftButton);
    };
    // y starts unselected and x, carried by the task, selected; one click on each turns both
    // round.
    click(1);
    ASSERT_TRUE(waitUntil([&] { return pictures.rows().value(1)->isSelected(); }));
    click(0);
    ASSERT_TRUE(waitUntil([&] { return !pictures.rows().value(0)->isSelected(); }));
    // Compares the widgets themselves: a toggle must not rebuild the tiles.
    EXPECT_EQ(pictures.rows(), before);
    EXPECT_TRUE(pictures.rows().value(1)->isSelected());

    FileSelectionPopup files(FileSelectionListType::file, 7, source(), std::nullopt, {}, window.window());
    files.show();
    ASSERT_TRUE(waitUntil([&] { return files.rows().size() == 2; }));
    EXPECT_FALSE(qobject_cast<ImageSelectionListItem *>(files.rows().value(0)));
    // Files lie one below the other, unlike the pictures, which share one height.
    EXPECT_LT(files.rows().value(0)->y(), files.rows().value(1)->y());
}

TEST_F(FileSelectionTest, AGridOfManyPicturesBuildsOnlyTheTilesNearTheView)
{
    // 600 pictures on top of the two from the fixture, 602 in all. They are added before the popup
    // is made, because the source reads the list when it is asked.
    for (qint64 id = 100; id < 700; ++id)
        stored.append(attachment(id, QStringLiteral("p%1.jpg").arg(id)));
    const int total = int(stored.size());
    TestWindow window;
    FileSelectionPopup pictures(FileSelectionListType::image, 7, source(), std::nullopt, {}, window.window());
    pictures.show();
    // A tile that has not been built counts as not complete, so this can be polled for any index.
    const auto complete = [&](int index) {
        auto *tile = qobject_cast<ImageSelectionListItem *>(pictures.tileAt(index));
        return tile && tile->isComplete();
    };
    ASSERT_TRUE(waitUntil([&] { return complete(0); }));
    // The limit of 100 is loose on purpose: the number of tiles depends on the size of the view,
    // but must stay far below 602.
    EXPECT_LT(pictures.rows().size(), 100);
    EXPECT_FALSE(pictures.tileAt(total - 1));
    ASSERT_TRUE(pictures.gridPage());
    SliverScrollView *scroll = pictures.gridPage()->gridView()->body();
    scroll->setScrollOffset(scroll->maximumScrollOffset());
    EXPECT_TRUE(waitUntil([&] { return complete(total - 1); }));
    // Still below the limit after the jump to the end, so building the last tiles has not led to
    // tiles for everything in between.
    EXPECT_LT(pictures.rows().size(), 100);
}

} // namespace

#include "features/shared/edit/file_edit_list_item.h"

namespace {

// The size text is checked loosely: there must be one, and it must not be the bare number of
// bytes. Removing is left to the owner of the row, and one click must run the callback exactly
// once.
TEST(FileEditListItemTest, ShowsNameAndSizeAndLeavesRemovingToTheCallback)
{
    Localization::setLocale(QStringLiteral("en"));
    int removals = 0;
    FileEditListItem row(FileDisplayData { QStringLiteral("report.pdf"), 2048 }, [&removals] { ++removals; });
    row.resize(400, 60);
    row.show();
    EXPECT_EQ(row.nameText(), QStringLiteral("report.pdf"));
    EXPECT_FALSE(row.sizeText().isEmpty());
    EXPECT_NE(row.sizeText(), QStringLiteral("2048"));
    QTest::mouseClick(row.removeButton(), Qt::LeftButton);
    EXPECT_EQ(removals, 1);
}

} // namespace
