#pragma once

#include "core/presentation/widgets/lists/sectioned_grid_model.h"
#include "core/presentation/widgets/lists/sliver.h"

#include <QtGui/QColor>

#include <functional>

class QWidget;

// The rows of a sectioned grid as a sliver: the header, each section's header, and the section's
// tiles in rows (GridTileRow). Rebuilt on every change, never animated.
class GridSliver : public Sliver
{
    Q_OBJECT

public:
    using HeaderBuilder = std::function<QWidget *()>;
    using SectionHeaderBuilder = std::function<QWidget *(const ListSection &section, int sectionPosition)>;
    // `index`: the item index, or the position within the section (see `Style::indexInSection`).
    using TileBuilder = std::function<QWidget *(const ListItemRef &item, int index)>;

    struct Style
    {
        int tileExtent = 165; // tiles are at most this wide
        int spacing = 5; // between columns and rows
        int horizontalPadding = 16; // left and right of each block
        // The number of columns for the width given to the rows.
        std::function<int(int availableWidth)> columns;
        SectionedGridModel::ColumnRule rule = SectionedGridModel::ColumnRule::upToTileCount;
        // Each block is exactly its columns × (tile extent + spacing) wide (else: the width given).
        bool blockOfColumnWidth = true;
        int radius = 0;
        std::function<QColor()> background; // none: transparent
        bool indexInSection = false;
    };

    explicit GridSliver(Style style, QObject *parent = nullptr);
    ~GridSliver() override;

    SectionedGridModel *gridModel() const { return m_model; }

    void setHeaderBuilder(HeaderBuilder builder);
    void setSectionHeaderBuilder(SectionHeaderBuilder builder);
    void setTileBuilder(TileBuilder builder);
    void setContent(const QList<ListItemRef> &items, const QList<ListSection> &sections);

    // The tile size of a block of `columns` columns at the current width.
    int tileSize(int columns) const;
    int blockWidth(int columns) const;
    // Builds the rows on screen again (the theme changed).
    void rebuildRows();

    QAbstractItemModel *model() const override;
    QWidget *createRowView(int row, QWidget *recycled) override;
    quintptr rowKind(int row) const override;
    bool animatesChanges() const override;
    void setAvailableWidth(int width) override;

private:
    Style m_style;
    SectionedGridModel *m_model;
    HeaderBuilder m_headerBuilder;
    SectionHeaderBuilder m_sectionHeaderBuilder;
    TileBuilder m_tileBuilder;
    int m_width = 0;
};
