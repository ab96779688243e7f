/*
 * Keeps a flat vector of small row records, each a kind plus an index into the item or section
 * list, and turns new content into the signals a view needs. `setContent` either resets or, when
 * rows exist and animation is wanted, replays the computed removals and insertions on that vector.
 * During such an update a flag in each record tells `itemOf` and `sectionOf` whether to read the
 * old or the new lists, so both versions must stay alive until the vector has become the new
 * layout.
 */
#include "core/presentation/widgets/lists/list_row_model.h"

#include "core/common/release_off_thread.h"
#include "core/presentation/widgets/lists/list_helper.h"

#include <utility>

namespace {

// Freeing this many rows can take longer than a frame.
constexpr qsizetype kLongList = 1000;

// Empties `items`; the rows of a long list that only it holds are freed off the UI thread.
void letGo(QList<ListItemRef> &items)
{
    if (items.size() >= kLongList)
        releaseOffThread(std::exchange(items, {}));
    else
        items.clear();
}

} // namespace

ListRowModel::ListRowModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

ListRowModel::~ListRowModel()
{
    letGo(m_items);
    letGo(m_oldItems);
}

std::vector<ListRowModel::Row> ListRowModel::layoutRows(int itemCount, const QList<ListSection> &sections,
                                                        bool hasHeader)
{
    std::vector<Row> rows;
    // Without items there are no rows at all, even when a header or sections were passed.
    if (itemCount == 0)
        return rows;
    rows.reserve(size_t(ListHelper::rowCount(hasHeader, itemCount, int(sections.size()))));
    if (hasHeader)
        rows.push_back({ RowKind::header, false, 0 });
    int k = 0;
    const int sectionCount = int(sections.size());
    for (int i = 0; i < itemCount; ++i) {
        // A loop, since several sections may start at one index. Three items with a header and
        // sections starting at 0 and 2 give header, section 0, items 0 and 1, section 1, item 2:
        // six rows, as reserved.
        while (k < sectionCount && sections.at(k).startIndex <= i) {
            rows.push_back({ RowKind::section, false, k });
            ++k;
        }
        rows.push_back({ RowKind::item, false, i });
    }
    // Sections that start at or beyond the end of the items: a header without rows.
    for (; k < sectionCount; ++k)
        rows.push_back({ RowKind::section, false, k });
    return rows;
}

void ListRowModel::setContent(const QList<ListItemRef> &items, const QList<ListSection> &sections,
                              bool hasHeader, bool animate)
{
    // An empty model has no rows to keep or remove, so its first content comes as a reset.
    if (animate && !m_rows.empty()) {
        applyDifferences(items, sections, hasHeader);
        return;
    }
    beginResetModel();
    // `items` may be this model's own list.
    QList<ListItemRef> previous = m_items;
    m_items = items;
    m_sections = sections;
    m_hasHeader = hasHeader;
    m_rows = layoutRows(int(m_items.size()), m_sections, m_hasHeader);
    endResetModel();
    letGo(previous);
}

void ListRowModel::applyDifferences(const QList<ListItemRef> &items, const QList<ListSection> &sections,
                                    bool hasHeader)
{
    // Must run while the members still hold the old version, which is the other side of the
    // comparison.
    const ListUpdateResult update =
        ListHelper::calculateDiff(hasHeader, items, sections, m_items, m_sections);

    // The rows now refer to the old version until they are replaced below.
    m_oldItems = m_items;
    m_oldSections = m_sections;
    for (Row &row : m_rows)
        row.fromOld = true;
    m_items = items;
    m_sections = sections;
    m_hasHeader = hasHeader;
    const std::vector<Row> target = layoutRows(int(m_items.size()), m_sections, m_hasHeader);

    // Removals, largest first; neighbouring rows go in one step.
    const auto &removals = update.removals;
    // Working downwards keeps the smaller indexes still to come valid. Removals 7, 6, 5, 2 become
    // one step for rows 5 to 7 and another for row 2.
    for (size_t i = 0; i < removals.size();) {
        const int last = removals[i].index;
        int first = last;
        size_t j = i + 1;
        while (j < removals.size() && removals[j].index == first - 1) {
            --first;
            ++j;
        }
        if (first >= 0 && last < int(m_rows.size())) {
            beginRemoveRows(QModelIndex(), first, last);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            endRemoveRows();
        }
        i = j;
    }

    // Insertions, smallest first, each showing the row of the new layout at that place.
    const auto &insertions = update.insertions;
    // Working upwards lets a new-layout index serve directly as a position in `m_rows`, since the
    // rows before it are in place by then. Insertions 1, 2, 5 become rows 1 to 2, then row 5.
    for (size_t i = 0; i < insertions.size();) {
        const int first = insertions[i];
        int last = first;
        size_t j = i + 1;
        while (j < insertions.size() && insertions[j] == last + 1) {
            ++last;
            ++j;
        }
        if (first >= 0 && first <= int(m_rows.size()) && last < int(target.size())) {
            beginInsertRows(QModelIndex(), first, last);
            m_rows.insert(m_rows.begin() + first, target.begin() + first, target.begin() + last + 1);
            endInsertRows();
        }
        i = j;
    }

    if (m_rows.size() != target.size()) {
        // The removals and insertions did not lead to the new layout (sections that do not keep the
        // layout's rules): show the new version as it is.
        beginResetModel();
        m_rows = target;
        letGo(m_oldItems);
        m_oldSections.clear();
        endResetModel();
        return;
    }

    // Rows whose place was kept but whose content changed (a new record of the same row, a header
    // that shows another section, an item index that moved) are reported as changed.
    std::vector<std::pair<int, int>> changed;
    for (int row = 0; row < int(target.size()); ++row) {
        // Needs the old lists, since kept rows still read from them. Changed rows 2, 3, 4 and 7
        // become the ranges 2 to 4 and 7 to 7.
        if (sameContent(m_rows[size_t(row)], target[size_t(row)]))
            continue;
        if (!changed.empty() && changed.back().second == row - 1)
            changed.back().second = row;
        else
            changed.emplace_back(row, row);
    }
    // From here no row refers to the old lists, so they can be emptied. The signals come last, so
    // that a view reading back gets the new version.
    m_rows = target;
    letGo(m_oldItems);
    m_oldSections.clear();
    for (const auto &[first, last] : changed)
        Q_EMIT dataChanged(index(first), index(last));
}

bool ListRowModel::sameContent(const Row &a, const Row &b) const
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case RowKind::header:
        return true;
    case RowKind::section: {
        const ListSection &x = sectionOf(a);
        const ListSection &y = sectionOf(b);
        return a.index == b.index && x.id == y.id && x.title == y.title;
    }
    case RowKind::item:
        // Items are compared by pointer, so a rebuilt record counts as changed even with equal
        // fields. The index counts too: an item that went from 4 to 3 after a removal has a new
        // `ItemIndexRole` value.
        return a.index == b.index && itemOf(a) == itemOf(b);
    }
    return false;
}

void ListRowModel::moveItem(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_items.size() || to >= m_items.size())
        return;
    const int fromRow = rowOfItem(from);
    const int toRow = rowOfItem(to);
    // A section header between two items makes their row distance larger than their item distance:
    // items 1 and 2 at rows 3 and 5 are two rows but one item apart, so the move is dropped.
    // Section starts therefore need no update.
    if (toRow - fromRow != to - from)
        return; // not within one section
    // Qt expects the row before which the moved one lands, counted before the move: going down to
    // row 4 passes 5, going up to row 2 passes 2.
    beginMoveRows(QModelIndex(), fromRow, fromRow, QModelIndex(), toRow > fromRow ? toRow + 1 : toRow);
    m_items.move(from, to);
    endMoveRows();
    // The moved rows kept their items but not their item indexes.
    const int first = std::min(fromRow, toRow);
    const int last = std::max(fromRow, toRow);
    Q_EMIT dataChanged(index(first), index(last), { ItemIndexRole });
}

const ListItemRef &ListRowModel::itemOf(const Row &row) const
{
    return (row.fromOld ? m_oldItems : m_items).at(row.index);
}

const ListSection &ListRowModel::sectionOf(const Row &row) const
{
    return (row.fromOld ? m_oldSections : m_sections).at(row.index);
}

ListRowModel::RowKind ListRowModel::rowKind(int row) const
{
    return m_rows.at(size_t(row)).kind;
}

ListItemRef ListRowModel::itemAt(int row) const
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].kind != RowKind::item)
        return {};
    return itemOf(m_rows[size_t(row)]);
}

int ListRowModel::indexAt(int row) const
{
    return m_rows.at(size_t(row)).index;
}

const ListSection &ListRowModel::sectionAt(int row) const
{
    return sectionOf(m_rows.at(size_t(row)));
}

int ListRowModel::rowOfItem(int itemIndex) const
{
    if (itemIndex < 0 || itemIndex >= m_items.size())
        return -1;
    // Computed from the current items and sections rather than `m_rows`, so during an update it
    // already answers for the new layout.
    return ListHelper::rowIndexOfItem(m_hasHeader, itemIndex, m_sections);
}

int ListRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ListRowModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are out of range, have a parent or belong to another model, so the row
    // access below needs no check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (row.kind == RowKind::item)
            return itemOf(row)->title;
        if (row.kind == RowKind::section)
            return sectionOf(row).title;
        return QString();
    case RowKindRole:
        return int(row.kind);
    case ItemIndexRole:
        return row.kind == RowKind::item ? QVariant(row.index) : QVariant();
    case SectionPositionRole:
        return row.kind == RowKind::section ? QVariant(row.index) : QVariant();
    case RowKeyRole:
        if (row.kind == RowKind::item)
            return ListHelper::rowKey(*itemOf(row));
        if (row.kind == RowKind::section)
            return sectionOf(row).id;
        return QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags ListRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> ListRowModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RowKindRole, "rowKind");
    names.insert(ItemIndexRole, "itemIndex");
    names.insert(SectionPositionRole, "sectionPosition");
    names.insert(RowKeyRole, "rowKey");
    return names;
}
