// The photo grid's tile: what it shows by file and transfer, and how mouse and keyboard reach its
// tap, remove button and menu.
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/image_decode_cache.h"
#include "core/presentation/widgets/image_thumbnail.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/video_thumbnail_service.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/lists/common/image_list_tile.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;
using testing_support::waitUntil;
using Picture = ImageListTile::Picture;

namespace {

class Transfers : public CloudTransferSource
{
public:
    QHash<QString, double> downloads;

    std::optional<double> downloadProgress(const QString &name) const override
    {
        if (!downloads.contains(name))
            return std::nullopt;
        return downloads.value(name);
    }
    std::optional<std::pair<QString, double>> uploadProgress() const override { return std::nullopt; }
    void announce() { Q_EMIT changed(); }
};

// Makes the still picture of "clip.mp4" only: red on its left half, blue on its right, twice as
// wide as high, so that how it is scaled and cropped shows.
class StillPictures : public VideoThumbnailService
{
public:
    static constexpr QRgb left = 0xFFDC1E1E;
    static constexpr QRgb right = 0xFF1E1EDC;

    QCoro::Task<bool> writeThumbnail(QString videoPath, QString thumbnailPath, QSize, int quality,
                                     std::stop_token) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // answers later, as the real one does
        if (!videoPath.endsWith(u"clip.mp4"_s))
            co_return false;
        // The halves meet on a JPEG block's edge, so that neither bleeds into the other.
        QImage frame(192, 96, QImage::Format_RGB32);
        frame.fill(left);
        for (int y = 0; y < frame.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(frame.scanLine(y)) + 96, 96, right);
        co_return frame.save(thumbnailPath, "JPEG", quality);
    }
};

// Close enough for a JPEG's colours.
bool near(QColor shown, QRgb expected)
{
    const QColor wanted = QColor::fromRgb(expected);
    return std::abs(shown.red() - wanted.red()) < 40 && std::abs(shown.green() - wanted.green()) < 40 &&
        std::abs(shown.blue() - wanted.blue()) < 40;
}

class ImageListTileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ImageDecodeCache::instance().clear();
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(folder.filePath(u"p.png"_s)));
    }

    ImageListTile::Data data(const QString &file, bool isLocal, bool isSynced) const
    {
        ImageListTile::Data made;
        made.file.fileName = file;
        made.file.originalFileName = u"stored_"_s + file;
        if (isLocal)
            made.file.path = folder.filePath(file);
        made.isLocal = isLocal;
        made.isSynced = isSynced;
        return made;
    }

    // A tile made and sized as the grid makes it, not yet shown.
    ImageListTile *madeTile(ImageListTile::Data made, CloudTransferSource *source = nullptr)
    {
        auto *shown = new ImageListTile(
            std::move(made),
            [this] {
                ++menusBuilt;
                return QList<PopupMenuItemData> { PopupMenuItemData(QIcon(), u"Open"_s,
                                                                    [this] { ++opened; }) };
            },
            [this] { ++removed; }, [this] { ++tapped; }, source);
        shown->setFixedSize(160, 160);
        return shown;
    }

    ImageListTile *tile(ImageListTile::Data made, CloudTransferSource *source = nullptr)
    {
        return window.add(madeTile(std::move(made), source));
    }

    ContextMenuView *openMenu() const
    {
        OverlayRoute *route = RootNavigator::of(window.window())->topRoute();
        return route ? route->findChild<ContextMenuView *>() : nullptr;
    }

    // Chooses the menu's entry once it is open.
    bool chooseFromMenu()
    {
        ContextMenuView *menu = nullptr;
        if (!waitUntil([&] { return (menu = openMenu()) != nullptr; }))
            return false;
        const int before = opened;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(0).center());
        return waitUntil([&] { return opened == before + 1 && !openMenu(); });
    }

    QTemporaryDir folder;
    TestWindow window { QSize(300, 300) };
    int tapped = 0;
    int removed = 0;
    int opened = 0;
    int menusBuilt = 0;
};

TEST_F(ImageListTileTest, ShowsThePictureOrThePlaceholderByFileAndTransfer)
{
    Transfers transfers;
    // Made without a decode on the UI thread: the placeholder shows until the picture is decoded,
    // which may end as soon as events run.
    ImageListTile *local = madeTile(data(u"p.png"_s, true, true), &transfers);
    EXPECT_EQ(local->picture(), Picture::placeholder);
    EXPECT_TRUE(local->isLoading());
    window.add(local);
    ASSERT_TRUE(waitUntil([&] { return local->picture() == Picture::image; }));
    EXPECT_FALSE(local->isLoading());
    EXPECT_EQ(local->transferIndicator(), nullptr);

    // While its file is downloaded again the placeholder shows; then the picture again.
    transfers.downloads = { { u"stored_p.png"_s, 0.3 } };
    transfers.announce();
    EXPECT_EQ(local->picture(), Picture::placeholder);
    transfers.downloads.clear();
    transfers.announce();
    EXPECT_TRUE(waitUntil([&] { return local->picture() == Picture::image; }));

    ImageListTile *missing = tile(data(u"far.png"_s, false, true), &transfers);
    EXPECT_EQ(missing->picture(), Picture::placeholder);
    ASSERT_NE(missing->transferIndicator(), nullptr);
    EXPECT_EQ(missing->transferIndicator()->overlay(), CloudIndicator::Overlay::downArrow);

    ImageListTile *waiting = tile(data(u"p.png"_s, true, false));
    ASSERT_NE(waiting->transferIndicator(), nullptr);
    EXPECT_EQ(waiting->transferIndicator()->overlay(), CloudIndicator::Overlay::upArrow);
    // The indicator sits left of the remove button, both at the top-right corner.
    EXPECT_EQ(waiting->removeButton()->geometry().topRight(), QPoint(159, 0));
    EXPECT_EQ(waiting->transferIndicator()->geometry().right() + 3, waiting->removeButton()->x());

    // A file that cannot be decoded keeps the placeholder.
    QFile broken(folder.filePath(u"broken.png"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    ImageListTile *undecodable = tile(data(u"broken.png"_s, true, true));
    ASSERT_TRUE(waitUntil([&] { return !undecodable->isLoading(); }));
    EXPECT_EQ(undecodable->picture(), Picture::placeholder);
}

TEST_F(ImageListTileTest, TapRemoveAndMenuByMouseAndByKeyboard)
{
    ImageListTile *shown = tile(data(u"p.png"_s, true, true));
    EXPECT_EQ(menusBuilt, 0); // made only when the menu opens

    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(40, 120));
    ASSERT_TRUE(waitUntil([&] { return tapped == 1; }));
    QTest::mouseClick(shown->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return removed == 1; }));
    EXPECT_EQ(tapped, 1);

    // A right click over the picture or over the remove button opens the menu; its entries are
    // made once.
    QTest::mouseClick(shown, Qt::RightButton, {}, QPoint(40, 120));
    ASSERT_TRUE(chooseFromMenu());
    QTest::mouseClick(shown->removeButton(), Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(chooseFromMenu());
    EXPECT_EQ(menusBuilt, 1);
    EXPECT_EQ(removed, 1);

    // The keyboard: Tab stops on the tile, then on its remove button; Enter taps, the Menu key
    // opens the menu.
    EXPECT_EQ(shown->focusPolicy(), Qt::TabFocus);
    shown->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shown, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return tapped == 2; }));
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(20, 80),
                              shown->mapToGlobal(QPoint(20, 80)));
    QCoreApplication::sendEvent(shown, &menuKey);
    ASSERT_TRUE(chooseFromMenu());
    shown->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.window(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), shown->removeButton());
    QTest::keyClick(shown->removeButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return removed == 2; }));
    EXPECT_EQ(tapped, 2);
}

// A video's still picture covers its tile as a photo's picture does: scaled to cover, cropped about
// the centre, corners rounded, at any size the grid gives the tile; a video without one shows the
// placeholder icon in the middle of the tile.
TEST_F(ImageListTileTest, AVideosStillPictureCoversTheTileAtAnySize)
{
    QTemporaryDir cache;
    ImageThumbnail::setCacheFolder(cache.path());
    const auto resetCache = qScopeGuard([] { ImageThumbnail::setCacheFolder(QString()); });
    WidgetEnvironment::carry(window.window(), { .videoThumbnails = std::make_shared<StillPictures>() });
    // Made as the grid makes them (at a window's size) and placed by hand beside each other.
    const auto place = [&](const QString &file, QRect geometry) {
        auto *made = new ImageListTile(data(file, true, true), {}, {}, {}, nullptr);
        made->setParent(window.window());
        made->setGeometry(geometry);
        made->show();
        return made;
    };
    ImageListTile *video = place(u"clip.mp4"_s, QRect(20, 20, 160, 160));
    ImageListTile *bare = place(u"bare.mov"_s, QRect(200, 20, 80, 80));
    EXPECT_EQ(video->picture(), Picture::video);
    ASSERT_TRUE(waitUntil([&] { return video->showsPicture() && !bare->isLoading(); }));
    EXPECT_FALSE(bare->showsPicture());

    // The window's pixel at `at` of `tile`.
    const auto pixel = [&](const QImage &shot, ImageListTile *tile, QPoint at) {
        return shot.pixelColor(tile->mapTo(window.window(), at));
    };
    const auto coversWithHalves = [&](int width, int height) {
        video->setGeometry(20, 20, width, height);
        const QImage shot = window.window()->grab().toImage();
        const QColor outside = shot.pixelColor(5, 5);
        const int r = int(ImageListTile::cornerRadius);
        const int mid = width / 2;
        // Both halves reach the tile's middle and, inside the rounding, its corners.
        for (const QPoint at : { QPoint(r / 2, r / 2), QPoint(r / 2, height - 1 - r / 2),
                                 QPoint(mid - 10, height / 2), QPoint(mid - 10, 1) })
            EXPECT_TRUE(near(pixel(shot, video, at), StillPictures::left))
                << width << "x" << height << " " << at.x() << "," << at.y();
        for (const QPoint at :
             { QPoint(width - 1 - r / 2, r / 2), QPoint(width - 1 - r / 2, height - 1 - r / 2),
               QPoint(mid + 10, height / 2), QPoint(mid + 10, height - 2) })
            EXPECT_TRUE(near(pixel(shot, video, at), StillPictures::right))
                << width << "x" << height << " " << at.x() << "," << at.y();
        // The corners are rounded, and nothing is drawn beyond the tile.
        for (const QPoint at : { QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1),
                                 QPoint(width - 1, height - 1), QPoint(-2, height / 2),
                                 QPoint(width + 1, height / 2), QPoint(mid, -2), QPoint(mid, height + 1) })
            EXPECT_EQ(pixel(shot, video, at), outside)
                << width << "x" << height << " " << at.x() << "," << at.y();
    };
    coversWithHalves(160, 160);
    // The grid resizes its tiles: a tall one crops the sides, a wide one the top and bottom.
    coversWithHalves(100, 220);
    coversWithHalves(170, 60);

    // The placeholder icon: drawn, and only in the middle of the tile.
    const QImage shot = window.window()->grab().toImage();
    const QColor background = pixel(shot, bare, QPoint(bare->width() / 2, 4));
    const QRect middle(bare->width() * 3 / 10 - 1, bare->height() * 3 / 10 - 1, bare->width() * 2 / 5 + 2,
                       bare->height() * 2 / 5 + 2);
    const int r = int(ImageListTile::cornerRadius); // the rounded corners' smooth edges aside
    int drawn = 0;
    for (int y = 0; y < bare->height(); ++y) {
        for (int x = 0; x < bare->width(); ++x) {
            const bool corner = (x < r || x >= bare->width() - r) && (y < r || y >= bare->height() - r);
            if (corner || pixel(shot, bare, QPoint(x, y)) == background)
                continue;
            ++drawn;
            EXPECT_TRUE(middle.contains(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(drawn, 40);
}

} // namespace
