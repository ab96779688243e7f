/*
 * Sets up a grid sliver with a fixed column rule for use inside a scroll view it shares with other
 * content, and makes its tiles draggable. The constructor adds the sliver to the view and gives
 * the drag source two functions: one finds the item under a press, the other sizes the dragged
 * proxy. setList and setDragCallbacks then simply pass on content and callbacks.
 */
#include "core/presentation/widgets/lists/qv_sliver_grid.h"

#include "core/presentation/widgets/lists/grid_tile_row.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <cmath>

namespace {

// A width of 360 gives ceil(360 / 170.0) = 3 columns, and a width of 0 still gives one.
GridSliver::Style sliverGridStyle()
{
    GridSliver::Style style;
    style.tileExtent = QVSliverGrid::tileExtent;
    style.spacing = 5;
    style.horizontalPadding = 8;
    // Enough columns that no tile is wider than 165 pixels (165 plus the spacing per column).
    style.columns = [](int width) { return std::max(1, int(std::ceil(width / 170.0))); };
    style.rule = SectionedGridModel::ColumnRule::fixed;
    style.blockOfColumnWidth = false;
    style.indexInSection = true;
    return style;
}

} // namespace

QVSliverGrid::QVSliverGrid(SliverScrollView *view)
    : GridSliver(sliverGridStyle(), view)
    , m_view(view)
{
    view->addSliver(this);
    auto locate = [this](int row, QWidget *receiver) -> std::optional<SliverDragSource::Pressed> {
        // Header rows hold no tiles, so a press on them starts no drag.
        if (gridModel()->rowAt(row).kind != SectionedGridModel::RowKind::tiles || !m_view)
            return std::nullopt;
        auto *tileRow = qobject_cast<GridTileRow *>(m_view->rowView(this, row));
        // The cast gives null if there is no tile row widget for this row; -1 then stands for no
        // tile, as it does for a press beside the tiles.
        const int tile = tileRow ? tileRow->tileIndexOf(receiver) : -1;
        if (tile < 0)
            return std::nullopt;
        // The tile index counts within its row: tile 2 of a row whose first item is 6 is item 8.
        const ListItemRef &item = gridModel()->items().at(gridModel()->rowAt(row).firstItem + tile);
        return SliverDragSource::Pressed { item, tileRow->tiles().at(tile) };
    };
    auto proxySize = [](const SliverDragSource::Pressed &) {
        // The proxy is a square of fixed size, whichever tile was pressed.
        const int extent = qRound(proxyExtent);
        return QSize(extent, extent);
    };
    m_dragSource = new SliverDragSource(view, this, std::move(locate), std::move(proxySize), this);
}

QVSliverGrid::~QVSliverGrid() = default;

void QVSliverGrid::setList(const QList<ListSection> &sections, const QList<ListItemRef> &items)
{
    setContent(items, sections);
}

void QVSliverGrid::setDragCallbacks(SliverDragSource::Callbacks callbacks)
{
    m_dragSource->setCallbacks(std::move(callbacks));
}
