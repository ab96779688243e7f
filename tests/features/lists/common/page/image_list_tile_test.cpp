// The photo grid's tile: what it shows by file and transfer, and how mouse and keyboard reach its
// tap, remove button and menu.
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/image_decode_cache.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/lists/common/image_list_tile.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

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

    ImageListTile *tile(ImageListTile::Data made, CloudTransferSource *source = nullptr)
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
        return window.add(shown);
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
    ImageListTile *local = tile(data(u"p.png"_s, true, true), &transfers);
    EXPECT_EQ(local->picture(), Picture::placeholder); // until it is decoded, off the UI thread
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

} // namespace
