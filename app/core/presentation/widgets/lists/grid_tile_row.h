#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

// One row of square tiles of a grid section. Rows of one section form its block: the block's
// background is a rounded rectangle behind the tiles, so the first row of a block rounds its top
// corners, the last its bottom corners, and the tiles are clipped to it.
class GridTileRow : public QWidget
{
    Q_OBJECT

public:
    struct Metrics
    {
        int left = 0; // where the block starts
        int blockWidth = 0;
        int tileSize = 0;
        int spacing = 0; // between columns and between rows
        bool firstOfBlock = true;
        bool lastOfBlock = true;
        int radius = 0;
        QColor background = Qt::transparent;
    };

    explicit GridTileRow(QWidget *parent = nullptr);
    ~GridTileRow() override;

    void setMetrics(const Metrics &metrics);
    const Metrics &metrics() const { return m_metrics; }

    // Takes the tiles into the row (left to right); returns the ones it held before.
    QList<QWidget *> setTiles(const QList<QWidget *> &tiles);
    const QList<QWidget *> &tiles() const { return m_tiles; }
    // The position of the tile that is `widget` or holds it; -1 when none.
    int tileIndexOf(const QWidget *widget) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTiles();

    Metrics m_metrics;
    QList<QWidget *> m_tiles;
};
