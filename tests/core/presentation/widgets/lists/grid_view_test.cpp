/*
 * Lays out a grid of image tiles and checks the section arithmetic, the columns and tile sizes,
 * the index handed to each tile and the empty view. GridHarness installs its builders before a
 * test calls setList; tileRows() then forces a layout and returns the rows of tiles that were
 * built. The tile builder notes each item's index as it runs, so a test reads tileIndexes after
 * tileRows(). The section arithmetic is tested through a static call, without a widget.
 */
#include "core/presentation/widgets/lists/grid_tile_row.h"
#include "core/presentation/widgets/lists/qv_grid_view.h"
#include "core/presentation/widgets/lists/sectioned_grid_model.h"
#include "list_fixtures.h"
#include "support/test_support.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using namespace list_fixtures;

namespace {

QList<ListItemRef> images(int count)
{
    QList<ListItemRef> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<ImageItemInfo>();
        row->uuid = QStringLiteral("i%1").arg(i);
        row->title = row->uuid;
        rows.append(row);
    }
    return rows;
}

struct GridHarness
{
    explicit GridHarness(int width)
    {
        grid.setHeaderBuilder([] {
            auto *label = new QLabel(QStringLiteral("header"));
            label->setFixedHeight(40);
            return label;
        });
        grid.setSectionHeaderBuilder([](const ListSection &section, int) {
            auto *label = new QLabel(section.title);
            label->setFixedHeight(20);
            return label;
        });
        // Captures this to reach tileIndexes, so the harness has to stay at one address while the
        // grid can still build tiles.
        grid.setTileBuilder([this](const ListItemRef &item, int index) {
            tileIndexes[item->uuid] = index;
            return new QLabel(item->uuid);
        });
        grid.setEmptyViewBuilder([] { return new QLabel(QStringLiteral("no files")); });
        grid.resize(width, 600);
        grid.show();
    }

    // The layout comes first because the built rows are read right after it. The cast drops rows
    // whose view is not a GridTileRow, such as section headers.
    QList<GridTileRow *> tileRows()
    {
        grid.body()->ensureLayout();
        QList<GridTileRow *> rows;
        for (int row : grid.body()->builtRows(grid.body()->grid())) {
            if (auto *tiles = qobject_cast<GridTileRow *>(grid.body()->rowView(grid.body()->grid(), row)))
                rows.append(tiles);
        }
        return rows;
    }

    QVGridView grid;
    QHash<QString, int> tileIndexes;
};

} // namespace

TEST(GridViewTest, TilesPerSection)
{
    struct Case
    {
        QList<int> starts;
        int items;
        QList<int> counts;
    };
    const Case cases[] = {
        { { 0 }, 5, { 5 } },
        { { 0, 2 }, 5, { 2, 3 } },
        { { 0, 5 }, 5, { 5, 0 } }, // starts at the end: no tiles
        { { 0, 7 }, 5, { 5, 0 } }, // beyond the end
        { { 0, 0, 3 }, 5, { 0, 3, 2 } }, // an empty section
    };
    for (const Case &c : cases) {
        QList<ListSection> sections;
        for (int start : c.starts)
            sections.append(section(QStringLiteral("s"), start));
        // A section ends at the next start or at the item count, whichever comes first, and its
        // count does not go below zero: starts 0 and 7 over 5 items give 5 and 0, not 7 and -2.
        for (int k = 0; k < sections.size(); ++k)
            EXPECT_EQ(SectionedGridView::getChildCount(sections, c.items, k), c.counts.at(k));
    }
}

TEST(GridViewTest, ColumnsFollowTheWindowWidthAndTheSectionsTiles)
{
    struct Case
    {
        int windowWidth;
        int tiles;
        int columns;
        int rows;
    };
    const Case cases[] = {
        { 1000, 4, 4, 1 }, // 1000 / 165 = 6 columns, but only 4 tiles
        { 1000, 13, 6, 3 },
        { 500, 5, 3, 2 },
        { 100, 3, 1, 3 }, // narrower than one tile: still one column
    };
    for (const Case &c : cases) {
        GridHarness harness(c.windowWidth);
        // Attached before setList and kept until the end of the round, so it is there while the
        // model is filled.
        auto checker = testing_support::checkModel(harness.grid.body()->grid()->gridModel());
        harness.grid.setList({ section(QStringLiteral("march"), 0) }, images(c.tiles));
        const QList<GridTileRow *> rows = harness.tileRows();
        // Fatal on a mismatch, because first() and last() below need a non-empty list.
        ASSERT_EQ(rows.size(), c.rows) << c.windowWidth << " " << c.tiles;
        EXPECT_EQ(rows.first()->tiles().size(), c.columns);
        const GridTileRow::Metrics &metrics = rows.first()->metrics();
        EXPECT_EQ(metrics.left, SectionedGridView::horizontalPadding);
        // The block is columns × 170 pixels wide, as far as the width allows.
        EXPECT_EQ(metrics.blockWidth, std::min(c.columns * 170, c.windowWidth - 32));
        // Five pixels separate neighbouring tiles. A window of 1000 with 6 columns gives a block
        // of min(1020, 968) = 968, less 25 for gaps, divided by 6; a window of 100 gives one tile
        // of 68.
        EXPECT_EQ(metrics.tileSize, (metrics.blockWidth - 5 * (c.columns - 1)) / c.columns);
        EXPECT_TRUE(rows.first()->metrics().firstOfBlock);
        EXPECT_TRUE(rows.last()->metrics().lastOfBlock);
    }
}

TEST(GridViewTest, TilesGetTheirIndexAmongAllItems)
{
    GridHarness harness(1000);
    harness.grid.setList({ section(QStringLiteral("march"), 0), section(QStringLiteral("april"), 3) },
                         images(5));
    // Called for its effect: the layout makes the tile builder run and fill tileIndexes.
    harness.tileRows();
    // i3 is the first tile of april, so an index counted within the section would be 0 here.
    EXPECT_EQ(harness.tileIndexes.value(QStringLiteral("i3")), 3);
    EXPECT_EQ(harness.tileIndexes.value(QStringLiteral("i4")), 4);
}

TEST(GridViewTest, AnEmptyGridShowsItsHeaderAndEmptyView)
{
    GridHarness harness(600);
    harness.grid.setList({}, {});
    EXPECT_TRUE(harness.grid.isShowingEmptyView());
    QStringList texts;
    for (QLabel *label : harness.grid.findChildren<QLabel *>()) {
        // isVisibleTo asks whether the label would show along with the grid, so a label that
        // exists but is hidden is left out.
        if (label->isVisibleTo(&harness.grid))
            texts << label->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("header")));
    EXPECT_TRUE(texts.contains(QStringLiteral("no files")));

    // The same grid is filled again, so the empty view has to give way; two tiles fit side by side
    // in one row.
    harness.grid.setList({ section(QStringLiteral("march"), 0) }, images(2));
    EXPECT_FALSE(harness.grid.isShowingEmptyView());
    EXPECT_EQ(harness.tileRows().size(), 1);
}
