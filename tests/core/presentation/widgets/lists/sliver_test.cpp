/*
 * Drives a scroll view that stacks a fixed box, a sectioned list and a sectioned image grid, and
 * checks where rows land, which changes are animated and how rows and tiles react to drags, clicks
 * and keys. Page builds the window; a test then fills the list, and where needed the grid, through
 * setList and asks the view for geometry or for the row widgets it has built. Headers and list
 * rows have fixed heights, so expected positions are plain sums. A drag reports to two places: the
 * callbacks set on the list and the DropLog that belongs to the drop target.
 */
#include "core/presentation/widgets/lists/box_sliver.h"
#include "core/presentation/widgets/lists/grid_tile_row.h"
#include "core/presentation/widgets/lists/list_helper.h"
#include "core/presentation/widgets/lists/qv_sliver_grid.h"
#include "core/presentation/widgets/lists/qv_sliver_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "fake_drop_targets.h"
#include "list_fixtures.h"
#include "support/test_support.h"
#include "support/window_input.h"

#include <QtCore/QPointer>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace list_fixtures;

namespace {

// The height is fixed so that a row made from the label has a known size. The label is returned
// without a parent, so the caller has to take it over.
QWidget *fixedLabel(const QString &text, int height)
{
    auto *label = new QLabel(text);
    label->setFixedHeight(height);
    return label;
}

// Items are named i0, i1 and so on, which lets a test find a tile by its text; a count of 0 gives
// an empty list.
QList<ListItemRef> imageRows(int count)
{
    QList<ListItemRef> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<ImageItemInfo>();
        row->uuid = QStringLiteral("i%1").arg(i);
        rows.append(row);
    }
    return rows;
}

// A page like the attachment lists: a header box, a list of folders, a grid of images.
struct Page
{
    // The target takes 100 of the window's 700 pixels and the layout has no margins or spacing, so
    // the view starts at x = 100 and is 600 wide. The tile widths and drag distances in the tests
    // depend on these numbers.
    Page()
    {
        window.resize(700, 500);
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        target = makeDropTarget(QStringLiteral("target"), drops);
        target->setFixedWidth(100);
        layout->addWidget(target);
        view = new SliverScrollView;
        layout->addWidget(view);
        header = new BoxSliver([] { return fixedLabel(QStringLiteral("page header"), 50); }, view);
        view->addSliver(header);
        list = new QVSliverList(view);
        list->setSectionHeaderBuilder([](const ListSection &s, int) { return fixedLabel(s.title, 20); });
        list->setItemBuilder([](const ListItemRef &item, int) { return fixedLabel(item->uuid, 30); });
        grid = new QVSliverGrid(view);
        grid->setSectionHeaderBuilder([](const ListSection &s, int) { return fixedLabel(s.title, 20); });
        // Notes the index handed in at each build, which is how a test sees the position the grid
        // gives a tile.
        grid->setTileBuilder([this](const ListItemRef &item, int index) {
            positions[item->uuid] = index;
            return new QLabel(item->uuid);
        });
        window.show();
    }

    // Finds a row by the text of its label among the rows that have a widget at the moment, and
    // gives null when there is none. Section headers are labels too, so a section title must not
    // equal the uuid looked for. Rows built as something other than a QLabel are not found.
    QWidget *listRow(const QString &uuid)
    {
        view->ensureLayout();
        for (int row : view->builtRows(list)) {
            auto *label = qobject_cast<QLabel *>(view->rowView(list, row));
            if (label && label->text() == uuid)
                return label;
        }
        return nullptr;
    }

    QWidget *tile(const QString &uuid)
    {
        view->ensureLayout();
        for (int row : view->builtRows(grid)) {
            // Section headers in the grid are plain labels, so the cast fails for them and they
            // are passed over.
            if (auto *tiles = qobject_cast<GridTileRow *>(view->rowView(grid, row))) {
                for (QWidget *tile : tiles->tiles()) {
                    // The unchecked cast relies on the tile builder set in the constructor, which
                    // makes a QLabel for each tile.
                    if (static_cast<QLabel *>(tile)->text() == uuid)
                        return tile;
                }
            }
        }
        return nullptr;
    }

    QWidget window;
    DropLog drops;
    QWidget *target = nullptr;
    SliverScrollView *view = nullptr;
    BoxSliver *header = nullptr;
    QVSliverList *list = nullptr;
    QVSliverGrid *grid = nullptr;
    // Holds an entry only for tiles that were built; value() gives 0 for a missing uuid, so a
    // check against 0 would prove nothing.
    QHash<QString, int> positions;
};

} // namespace

TEST(SliverTest, SliversStackInOneScroll)
{
    Page page;
    // The checkers are made before the first setList, while both models are still empty.
    auto listChecker = testing_support::checkModel(page.list->rowModel());
    auto gridChecker = testing_support::checkModel(page.grid->gridModel());
    page.list->setList({ section(QStringLiteral("folders"), 0) }, tasks(QStringLiteral("ab")));
    // The second number of a section is the index of its first item: april starts at 3, and with
    // three images that is just past the last one.
    page.grid->setList({ section(QStringLiteral("march"), 0), section(QStringLiteral("april"), 3) },
                       imageRows(3));

    EXPECT_EQ(page.view->rowGeometry(page.list, 0).top(), 50); // the list's section header
    // Row 0 is the section header and row 1 is item a, so row 2 is item b: below the page header
    // (50), the section header (20) and one row (30).
    EXPECT_EQ(page.view->rowGeometry(page.list, 2).top(), 50 + 20 + 30);
    EXPECT_EQ(page.view->rowGeometry(page.grid, 0).top(), 50 + 20 + 2 * 30);
    // 600 pixels for the rows: ceil(600 / 170) = 4 columns, so no tile is wider than 165.
    QWidget *i0 = page.tile(QStringLiteral("i0"));
    ASSERT_NE(i0, nullptr);
    EXPECT_LE(i0->width(), 165);
    // The 16 is the space at both sides, 8 each, and the 3 * 5 the gaps between four tiles: 569 /
    // 4 gives 142 in whole pixels.
    EXPECT_EQ(i0->width(), (600 - 16 - 3 * 5) / 4);
    EXPECT_EQ(i0->mapTo(page.view->viewport(), QPoint()).x(), 8);
    // April starts at the end of the items: its header and no tiles.
    EXPECT_EQ(page.grid->gridModel()->rowCount(), 3);
    EXPECT_EQ(page.positions.value(QStringLiteral("i2")), 2); // position within its section
}

TEST(SliverTest, SliverListAnimatesOnlyWhatChangedInItsItems)
{
    Page page;
    const QList<ListItemRef> rows = tasks(QStringLiteral("abcd"));
    // The first fill must appear at once, without any row sliding in.
    page.list->setList({ section(QStringLiteral("folders"), 0) }, rows);
    page.view->ensureLayout();
    EXPECT_EQ(page.view->transitionCount(), 0);

    QList<ListItemRef> withoutB = rows;
    withoutB.removeAt(1);
    // Taking out b from abcd leaves one row leaving, hence one transition, which has to end by
    // itself before the next step counts transitions again.
    page.list->setList({ section(QStringLiteral("folders"), 0) }, withoutB);
    EXPECT_EQ(page.view->transitionCount(), 1);
    EXPECT_TRUE(testing_support::waitUntil([&] { return page.view->transitionCount() == 0; }, 10000));

    // The same items with other sections: rebuilt, not animated.
    page.list->setList({ section(QStringLiteral("first"), 0), section(QStringLiteral("rest"), 1) },
                       page.list->rowModel()->items());
    EXPECT_EQ(page.view->transitionCount(), 0);
    // Two section headers and the three items left.
    EXPECT_EQ(page.list->rowModel()->rowCount(), 5);
}

TEST(SliverTest, RowsAndTilesAreDraggedOntoDropTargets)
{
    Page page;
    DropLog &drops = page.drops;
    page.list->setList({ section(QStringLiteral("folders"), 0) }, tasks(QStringLiteral("ab")));
    page.grid->setList({ section(QStringLiteral("march"), 0) }, imageRows(3));
    QStringList heard;
    // The callbacks fold a run of moves into one "moved", so the list of words does not depend on
    // how many mouse events arrive. Calling last() needs a non-empty list, which holds because
    // "started" is heard first.
    page.list->setDragCallbacks({ [&] { heard << QStringLiteral("started"); },
                                  [&](const ListDragUpdate &) {
                                      if (heard.last() != QStringLiteral("moved"))
                                          heard << QStringLiteral("moved");
                                  },
                                  [&] { heard << QStringLiteral("ended"); } });

    // Grabbed at its right end, the row enters the target when its left part is over it.
    QWidget *a = page.listRow(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    // Grabbing far to the right keeps the pointer away from the target: it goes from 500 to 400
    // inside the view, while the row's left edge goes from x = 100 to 0 in the window.
    QPoint pointer = a->mapToGlobal(QPoint(500, 10));
    QTest::mousePress(a, Qt::LeftButton, {}, a->mapFromGlobal(pointer));
    // The drag starts from holding the button down, with no move sent, so the test has to wait for
    // it before moving.
    ASSERT_TRUE(testing_support::waitUntil([&] { return page.list->dragSource()->isDragging(); }, 10000));
    EXPECT_EQ(heard, QStringList { "started" });
    for (int step = 0; step < 20; ++step) {
        pointer += QPoint(-5, 0);
        // The position is worked out from the global pointer at each step, as a mouse event takes
        // coordinates local to the widget it is sent to.
        QTest::mouseMove(a, a->mapFromGlobal(pointer));
    }
    // The row's left edge is 100 pixels left of the list: over the target; the pointer is not.
    EXPECT_EQ(drops.text(), "enter target a");
    QTest::mouseRelease(a, Qt::LeftButton, {}, a->mapFromGlobal(pointer));
    EXPECT_EQ(drops.text(), "enter target a | drop target a");
    EXPECT_EQ(heard, (QStringList { "started", "moved", "ended" }));
    EXPECT_FALSE(page.list->dragSource()->isDragging());
    EXPECT_EQ(a->graphicsEffect(), nullptr); // visible again

    // A tile carries its own row.
    drops.entries.clear();
    QWidget *tile = page.tile(QStringLiteral("i1"));
    ASSERT_NE(tile, nullptr);
    pointer = tile->mapToGlobal(QPoint(10, 10));
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(testing_support::waitUntil([&] { return page.grid->dragSource()->isDragging(); }, 10000));
    // With a width of 142, i1 starts near 8 + 142 + 5 = 155 in the view, or 255 in the window; 40
    // steps of 5 pixels bring it to about 55, within the target's 100.
    for (int step = 0; step < 40; ++step) { // the tile's left edge ends 50 pixels into the target
        pointer += QPoint(-5, 0);
        QTest::mouseMove(tile, tile->mapFromGlobal(pointer));
    }
    QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->mapFromGlobal(pointer));
    ASSERT_TRUE(drops.dropped.has_value());
    // Only the entries were cleared above, so it is the uuid that tells this drop from the earlier
    // one of row a.
    EXPECT_EQ(drops.dropped->item->uuid, QStringLiteral("i1"));
    EXPECT_EQ(ListHelper::objectTypeOf(*drops.dropped->item), QVObjectType::resource);

    // Released over nothing: only the callbacks run.
    drops.entries.clear();
    heard.clear();
    a = page.listRow(QStringLiteral("b"));
    pointer = a->mapToGlobal(QPoint(10, 10));
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(testing_support::waitUntil([&] { return page.list->dragSource()->isDragging(); }, 10000));
    // Moves straight down by 30, so the row's left edge stays at the view's edge and does not get
    // over the target.
    QTest::mouseMove(a, QPoint(10, 40));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(10, 40));
    EXPECT_TRUE(drops.entries.isEmpty());
    EXPECT_EQ(heard, (QStringList { "started", "moved", "ended" }));
}

// A row on its way out still shows, but takes nothing more: a click at it or a key pressed while it
// had the keyboard focus does not reach it.
TEST(SliverTest, ARowOnItsWayOutTakesNoClicksAndGivesUpTheFocus)
{
    Page page;
    QStringList pressed;
    // Must be set before setList so that the rows are built as buttons, which can take the focus
    // and report clicks.
    page.list->setItemBuilder([&pressed](const ListItemRef &item, int) {
        auto *button = new QPushButton(item->uuid);
        button->setFixedHeight(30);
        QObject::connect(button, &QPushButton::clicked, button,
                         [&pressed, uuid = item->uuid] { pressed.append(uuid); });
        return button;
    });
    const QList<ListItemRef> rows = tasks(QStringLiteral("abc"));
    page.list->setList({ section(QStringLiteral("folders"), 0) }, rows);
    // A widget has the keyboard focus only while its window is active, so hasFocus() below would
    // fail without this.
    QApplication::setActiveWindow(&page.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.window));
    page.view->ensureLayout();
    // Row 2 is b, after the section header and a. The guarded pointer turns null if the button is
    // deleted when its row is gone.
    QPointer<QPushButton> b = qobject_cast<QPushButton *>(page.view->rowView(page.list, 2));
    ASSERT_TRUE(b && b->text() == QStringLiteral("b"));
    window_input::click(b);
    ASSERT_TRUE(b->hasFocus());
    ASSERT_EQ(pressed, QStringList { "b" });

    QList<ListItemRef> withoutB = rows;
    withoutB.removeAt(1);
    page.list->setList({ section(QStringLiteral("folders"), 0) }, withoutB);
    ASSERT_EQ(page.view->transitionCount(), 1);
    // Space presses a QPushButton that has the focus, so a row that kept it would add a second
    // "b".
    window_input::key(&page.window, Qt::Key_Space);
    window_input::click(b);
    // The click proves something only while the row is still on its way out; had the transition
    // ended, there would be no row left to refuse it.
    ASSERT_EQ(page.view->transitionCount(), 1) << "the row had gone before the click";
    EXPECT_EQ(pressed, QStringList { "b" });
    EXPECT_FALSE(b->hasFocus());
}
