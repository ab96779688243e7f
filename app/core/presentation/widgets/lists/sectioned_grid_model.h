#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QAbstractListModel>

#include <vector>

// The rows of a sectioned grid: an optional header row, then for each section its header row and
// its tiles in rows of up to `columns` tiles. A section's tiles are its items (see `childCount`);
// every change is a reset (grids are rebuilt, not animated).
class SectionedGridModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class RowKind { header, section, tiles };
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        SectionPositionRole,
        FirstItemRole, // tile rows: the item index of the row's first tile
        TileCountRole, // tile rows: tiles in the row
    };

    // Columns of one section's block of tiles.
    enum class ColumnRule {
        upToTileCount, // the maximum number of columns, but not more than the section has tiles
        fixed, // always the maximum number
    };

    struct Row
    {
        RowKind kind = RowKind::tiles;
        int section = 0; // position of the row's section
        int firstItem = 0;
        int count = 0; // tiles in this row
        int columns = 0; // columns of the section's block
        bool firstOfBlock = false;
        bool lastOfBlock = false;
    };

    explicit SectionedGridModel(QObject *parent = nullptr);
    ~SectionedGridModel() override;

    // The number of tiles of section `sectionPosition`: 0 when it starts at or beyond the end of
    // the items; the last section runs to the end, the others to the next section's start.
    static int childCount(const QList<ListSection> &sections, int itemCount, int sectionPosition);

    void setContent(const QList<ListItemRef> &items, const QList<ListSection> &sections, bool hasHeader);
    // At least one column whenever there are tiles.
    void setMaximumColumns(int columns, ColumnRule rule);

    const QList<ListItemRef> &items() const { return m_items; }
    const QList<ListSection> &sections() const { return m_sections; }
    int maximumColumns() const { return m_maximumColumns; }
    const Row &rowAt(int row) const { return m_rows.at(size_t(row)); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void relayout();

    QList<ListItemRef> m_items;
    QList<ListSection> m_sections;
    bool m_hasHeader = false;
    int m_maximumColumns = 1;
    ColumnRule m_rule = ColumnRule::upToTileCount;
    std::vector<Row> m_rows;
};
