/*
 * Lays out square tiles side by side and paints and masks the piece of the section's rounded
 * background that falls into this row. New metrics, new tiles and a resize all lead to placeTiles,
 * which derives the tile positions from the stored metrics.
 */
#include "core/presentation/widgets/lists/grid_tile_row.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

// The part of the block's rounded rectangle that lies in one row.
QPainterPath blockPart(const GridTileRow::Metrics &metrics, int height)
{
    QPainterPath path;
    const QRectF rect(metrics.left, 0, metrics.blockWidth, height);
    if (metrics.radius <= 0) {
        path.addRect(rect);
        return path;
    }
    // Extend the rectangle past the edges that continue into the neighbouring rows.
    const qreal r = metrics.radius;
    // A middle row of height 100 with radius 10 gets a rectangle from -20 to 120. Its curves lie
    // outside 0 to 100 and the clip below cuts them off, which leaves straight edges.
    const QRectF rounded =
        rect.adjusted(0, metrics.firstOfBlock ? 0 : -2 * r, 0, metrics.lastOfBlock ? 0 : 2 * r);
    path.addRoundedRect(rounded, r, r);
    QPainterPath clip;
    clip.addRect(rect);
    return path.intersected(clip);
}

} // namespace

GridTileRow::GridTileRow(QWidget *parent)
    : QWidget(parent)
{ }

GridTileRow::~GridTileRow() = default;

void GridTileRow::setMetrics(const Metrics &metrics)
{
    m_metrics = metrics;
    // Rows other than the last include the gap below their tiles, so the background continues
    // through it. The height is fixed before the mask is made, because the mask reads it.
    setFixedHeight(metrics.tileSize + (metrics.lastOfBlock ? 0 : metrics.spacing));
    if (metrics.radius > 0)
        setMask(QRegion(blockPart(metrics, height()).toFillPolygon().toPolygon()));
    else
        clearMask();
    placeTiles();
    update();
}

QList<QWidget *> GridTileRow::setTiles(const QList<QWidget *> &tiles)
{
    QList<QWidget *> previous;
    for (QWidget *tile : std::as_const(m_tiles)) {
        // Only tiles missing from the new list are returned. They remain children of this row
        // until the caller disposes of them.
        if (!tiles.contains(tile))
            previous.append(tile);
    }
    m_tiles = tiles;
    for (QWidget *tile : tiles) {
        tile->setParent(this);
        // Changing the parent hides a widget, so it has to be shown again.
        tile->show();
    }
    placeTiles();
    return previous;
}

int GridTileRow::tileIndexOf(const QWidget *widget) const
{
    // Climbs from the widget through its parents until a tile is found, and stops at this row or
    // at the top.
    for (const QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        const int index = int(m_tiles.indexOf(const_cast<QWidget *>(w)));
        if (index >= 0)
            return index;
    }
    return -1;
}

void GridTileRow::paintEvent(QPaintEvent *)
{
    if (m_metrics.background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(blockPart(m_metrics, height()), m_metrics.background);
}

void GridTileRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void GridTileRow::placeTiles()
{
    // With left 16, size 100 and spacing 5, the tiles start at 16, 121 and 226.
    const int step = m_metrics.tileSize + m_metrics.spacing;
    for (int j = 0; j < m_tiles.size(); ++j)
        m_tiles.at(j)->setGeometry(m_metrics.left + j * step, 0, m_metrics.tileSize, m_metrics.tileSize);
}
