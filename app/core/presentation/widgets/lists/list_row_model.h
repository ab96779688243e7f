#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QAbstractListModel>

#include <vector>

// The flat rows of a sectioned list: an optional header row, then each section's header row
// followed by the rows of its items (see ListHelper for the layout).
//
// A new version of the list arrives either as a reset or as the differencing's row removals and
// insertions, so that a view animates exactly the rows that disappeared or appeared. After the
// removals and insertions every row shows the new version; rows whose content changed in place
// are reported by `dataChanged`.
class ListRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class RowKind { header, section, item };
    enum Role {
        RowKindRole = Qt::UserRole + 1, // int of RowKind
        ItemIndexRole, // item rows: index in items
        SectionPositionRole, // section-header rows: position among the sections
        RowKeyRole, // item rows: ListHelper::rowKey; section-header rows: the section id
    };

    explicit ListRowModel(QObject *parent = nullptr);
    ~ListRowModel() override;

    // Replaces the content. `animate`: as the differencing's removals and insertions; otherwise as a
    // reset.
    void setContent(const QList<ListItemRef> &items, const QList<ListSection> &sections, bool hasHeader,
                    bool animate);

    // Moves item `from` to the place of item `to`, both of one section (reordering).
    void moveItem(int from, int to);

    const QList<ListItemRef> &items() const { return m_items; }
    const QList<ListSection> &sections() const { return m_sections; }
    bool hasHeader() const { return m_hasHeader; }

    RowKind rowKind(int row) const;
    // The item of an item row (null for other rows).
    ListItemRef itemAt(int row) const;
    // Item rows: the item index; section-header rows: the section position; header row: 0.
    int indexAt(int row) const;
    const ListSection &sectionAt(int row) const;
    // The row that shows item `itemIndex`, or -1.
    int rowOfItem(int itemIndex) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        RowKind kind = RowKind::item;
        bool fromOld = false; // refers to the version being replaced (only during an update)
        int index = 0;
    };

    static std::vector<Row> layoutRows(int itemCount, const QList<ListSection> &sections, bool hasHeader);
    bool sameContent(const Row &a, const Row &b) const;
    const ListItemRef &itemOf(const Row &row) const;
    const ListSection &sectionOf(const Row &row) const;
    void applyDifferences(const QList<ListItemRef> &items, const QList<ListSection> &sections,
                          bool hasHeader);

    QList<ListItemRef> m_items;
    QList<ListSection> m_sections;
    bool m_hasHeader = false;
    std::vector<Row> m_rows;
    // The version being replaced, while an update runs.
    QList<ListItemRef> m_oldItems;
    QList<ListSection> m_oldSections;
};
