/*
 * Flattens items and sections into a list of rows in which one tile row stands for several items.
 * setContent and setMaximumColumns store their input and call relayout, which rebuilds m_rows
 * inside a model reset; data and rowAt only read that result. A tile row holds no items itself,
 * just the index of its first one and a count.
 */
#include "core/presentation/widgets/lists/sectioned_grid_model.h"

#include <algorithm>

SectionedGridModel::SectionedGridModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

SectionedGridModel::~SectionedGridModel() = default;

int SectionedGridModel::childCount(const QList<ListSection> &sections, int itemCount, int sectionPosition)
{
    if (sectionPosition < 0 || sectionPosition >= sections.size())
        return 0;
    const int start = sections.at(sectionPosition).startIndex;
    if (start >= itemCount || start < 0)
        return 0;
    if (sectionPosition == sections.size() - 1)
        return itemCount - start;
    // Starts 0 and 5 with 8 items give 5 and 3 tiles. The next start is capped at the item count,
    // and a start out of order gives 0 rather than a negative count.
    const int next = std::min(sections.at(sectionPosition + 1).startIndex, itemCount);
    return std::max(0, next - start);
}

void SectionedGridModel::setContent(const QList<ListItemRef> &items, const QList<ListSection> &sections,
                                    bool hasHeader)
{
    m_items = items;
    m_sections = sections;
    m_hasHeader = hasHeader;
    relayout();
}

void SectionedGridModel::setMaximumColumns(int columns, ColumnRule rule)
{
    columns = std::max(1, columns);
    if (columns == m_maximumColumns && rule == m_rule)
        return;
    m_maximumColumns = columns;
    m_rule = rule;
    relayout();
}

void SectionedGridModel::relayout()
{
    beginResetModel();
    m_rows.clear();
    if (m_hasHeader)
        m_rows.push_back({ RowKind::header });
    const int itemCount = int(m_items.size());
    for (int k = 0; k < m_sections.size(); ++k) {
        // The section's header row is added even when the section has no tiles.
        m_rows.push_back({ RowKind::section, k });
        const int tiles = childCount(m_sections, itemCount, k);
        if (tiles == 0)
            continue;
        // Two tiles under a maximum of 5 make 2 columns with upToTileCount and 5 with fixed. The
        // maximum is at least 1, which std::clamp needs and which keeps the loop below advancing.
        const int columns =
            m_rule == ColumnRule::upToTileCount ? std::clamp(tiles, 1, m_maximumColumns) : m_maximumColumns;
        const int start = m_sections.at(k).startIndex;
        for (int first = 0; first < tiles; first += columns) {
            // Seven tiles in 3 columns, starting at item 10, make rows with first items 10, 13 and
            // 16 and counts 3, 3 and 1.
            Row row { RowKind::tiles, k, start + first, std::min(columns, tiles - first), columns };
            row.firstOfBlock = first == 0;
            row.lastOfBlock = first + columns >= tiles;
            m_rows.push_back(row);
        }
    }
    endResetModel();
}

int SectionedGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SectionedGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.kind == RowKind::section ? m_sections.at(row.section).title : QString();
    case RowKindRole:
        return int(row.kind);
    case SectionPositionRole:
        return row.kind == RowKind::header ? QVariant() : QVariant(row.section);
    case FirstItemRole:
        return row.kind == RowKind::tiles ? QVariant(row.firstItem) : QVariant();
    case TileCountRole:
        return row.kind == RowKind::tiles ? QVariant(row.count) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags SectionedGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
