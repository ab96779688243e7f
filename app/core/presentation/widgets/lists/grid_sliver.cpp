/*
 * Feeds items and sections into a grid model and turns each row of that model into a widget: a
 * header, a section header or a row of tiles. Content and width go into the model, which decides
 * the rows; createRowView then reads a row's description back and builds or reuses its view. Tile
 * sizes come from the stored width, which is 0 until setAvailableWidth is called, so tiles have no
 * size before that.
 */
#include "core/presentation/widgets/lists/grid_sliver.h"

#include "core/presentation/widgets/lists/grid_tile_row.h"
#include "core/presentation/widgets/lists/recyclable_row_view.h"

#include <QtWidgets/QWidget>

#include <algorithm>

namespace {
// Distinct and non-zero, so that none of them equals the 0 that rowKind falls back to.
constexpr quintptr headerKind = 1;
constexpr quintptr sectionKind = 2;
constexpr quintptr tilesKind = 3;
} // namespace

GridSliver::GridSliver(Style style, QObject *parent)
    : Sliver(parent)
    , m_style(std::move(style))
    , m_model(new SectionedGridModel(this))
{ }

GridSliver::~GridSliver() = default;

void GridSliver::setHeaderBuilder(HeaderBuilder builder)
{
    // The model only needs to know whether a header exists. Its rows change when a builder appears
    // or goes away; swapping one builder for another keeps the rows and just needs new views.
    const bool had = bool(m_headerBuilder);
    m_headerBuilder = std::move(builder);
    if (had != bool(m_headerBuilder))
        m_model->setContent(m_model->items(), m_model->sections(), bool(m_headerBuilder));
    else
        rebuildRows();
}

void GridSliver::setSectionHeaderBuilder(SectionHeaderBuilder builder)
{
    m_sectionHeaderBuilder = std::move(builder);
    rebuildRows();
}

void GridSliver::setTileBuilder(TileBuilder builder)
{
    m_tileBuilder = std::move(builder);
    rebuildRows();
}

void GridSliver::setContent(const QList<ListItemRef> &items, const QList<ListSection> &sections)
{
    m_model->setContent(items, sections, bool(m_headerBuilder));
}

void GridSliver::rebuildRows()
{
    // Reports all rows as changed without altering the model. An empty model is skipped because
    // its last index would be -1.
    if (m_model->rowCount() > 0)
        Q_EMIT m_model->dataChanged(m_model->index(0), m_model->index(m_model->rowCount() - 1));
}

int GridSliver::blockWidth(int columns) const
{
    // With a width of 300 and a padding of 16 on both sides, 268 pixels are available. Two columns
    // of 165 + 5 would take 340, so the block is cut to 268.
    const int available = std::max(0, m_width - 2 * m_style.horizontalPadding);
    if (!m_style.blockOfColumnWidth)
        return available;
    return std::min(columns * (m_style.tileExtent + m_style.spacing), available);
}

int GridSliver::tileSize(int columns) const
{
    columns = std::max(1, columns);
    // Only the gaps between columns are subtracted: a block of 268 with two columns and a spacing
    // of 5 gives 263 / 2 = 131, the odd pixel being dropped. The outer maximum keeps the size at 0
    // when the gaps alone exceed the block.
    return std::max(0, (blockWidth(columns) - m_style.spacing * (columns - 1)) / columns);
}

QAbstractItemModel *GridSliver::model() const
{
    return m_model;
}

QWidget *GridSliver::createRowView(int row, QWidget *recycled)
{
    const SectionedGridModel::Row &spec = m_model->rowAt(row);
    switch (spec.kind) {
    case SectionedGridModel::RowKind::header: {
        QWidget *header = m_headerBuilder ? m_headerBuilder() : nullptr;
        // A missing builder or a null result still yields an empty widget, so the row has a view.
        // The list header is built anew each time, never taken from `recycled`.
        return header ? header : new QWidget;
    }
    case SectionedGridModel::RowKind::section: {
        const ListSection &section = m_model->sections().at(spec.section);
        // The old view is kept only if it can show sections and accepts this one; otherwise a new
        // one is built and `recycled` is left as it is.
        auto *reusable = dynamic_cast<RecyclableSectionHeader *>(recycled);
        if (reusable && reusable->showSection(section, spec.section))
            return recycled;
        QWidget *header = m_sectionHeaderBuilder ? m_sectionHeaderBuilder(section, spec.section) : nullptr;
        return header ? header : new QWidget;
    }
    case SectionedGridModel::RowKind::tiles:
        break;
    }

    auto *tileRow = qobject_cast<GridTileRow *>(recycled);
    if (!tileRow)
        tileRow = new GridTileRow;
    GridTileRow::Metrics metrics;
    metrics.left = m_style.horizontalPadding;
    metrics.blockWidth = blockWidth(spec.columns);
    metrics.tileSize = tileSize(spec.columns);
    metrics.spacing = m_style.spacing;
    metrics.firstOfBlock = spec.firstOfBlock;
    metrics.lastOfBlock = spec.lastOfBlock;
    metrics.radius = m_style.radius;
    // The colour is asked for on each build, so rebuilding the rows picks up a changed one.
    metrics.background = m_style.background ? m_style.background() : QColor(Qt::transparent);

    const QList<QWidget *> old = tileRow->tiles();
    QList<QWidget *> tiles;
    const int sectionStart = m_model->sections().at(spec.section).startIndex;
    for (int j = 0; j < spec.count; ++j) {
        const int itemIndex = spec.firstItem + j;
        const ListItemRef &item = m_model->items().at(itemIndex);
        // For a section that starts at item 10, item 12 is passed on as 2 or as 12, depending on
        // the style.
        const int index = m_style.indexInSection ? itemIndex - sectionStart : itemIndex;
        // Tiles are offered for reuse by position: new tile j can only come from old tile j. One
        // that refuses its item is replaced.
        auto *reusable = j < old.size() ? dynamic_cast<RecyclableRowView *>(old.at(j)) : nullptr;
        if (reusable && reusable->showItem(item, index)) {
            tiles.append(old.at(j));
            continue;
        }
        QWidget *tile = m_tileBuilder ? m_tileBuilder(item, index) : nullptr;
        tiles.append(tile ? tile : new QWidget);
    }
    // What comes back are the old tiles that were not reused, including those beyond the new
    // count. They are hidden at once, while their deletion waits for the event loop.
    for (QWidget *gone : tileRow->setTiles(tiles)) {
        gone->hide();
        gone->deleteLater();
    }
    tileRow->setMetrics(metrics);
    return tileRow;
}

quintptr GridSliver::rowKind(int row) const
{
    switch (m_model->rowAt(row).kind) {
    case SectionedGridModel::RowKind::header:
        return headerKind;
    case SectionedGridModel::RowKind::section:
        return sectionKind;
    case SectionedGridModel::RowKind::tiles:
        return tilesKind;
    }
    return 0;
}

bool GridSliver::animatesChanges() const
{
    return false;
}

void GridSliver::setAvailableWidth(int width)
{
    // Stored before the model is touched, so that a view built during the column change already
    // uses the new width.
    m_width = width;
    const int columns = m_style.columns ? m_style.columns(width) : 1;
    // The model's own maximum is compared, not the requested number, to learn whether the change
    // had any effect there.
    const int before = m_model->maximumColumns();
    m_model->setMaximumColumns(columns, m_style.rule);
    if (m_model->maximumColumns() == before)
        rebuildRows(); // same rows, other tile sizes
}
