/*
 * Turns each row of a ListRowModel into a widget, reusing an old one when it can show the new row.
 * rowKind decides which widgets the view may offer back; createRowView then asks the offered
 * widget to show the row and falls back to the builder when it refuses. Setting a builder
 * announces the rows as changed, so those on show pass through createRowView again.
 */
#include "core/presentation/widgets/lists/sectioned_list_sliver.h"

#include "core/presentation/widgets/lists/recyclable_row_view.h"

#include <QtWidgets/QWidget>

#include <typeinfo>

namespace {
constexpr quintptr listHeaderKind = 1;
constexpr quintptr listSectionKind = 2;
} // namespace

SectionedListSliver::SectionedListSliver(QObject *parent)
    : Sliver(parent)
    , m_model(new ListRowModel(this))
{ }

SectionedListSliver::~SectionedListSliver() = default;

void SectionedListSliver::setHeaderBuilder(HeaderBuilder builder)
{
    m_headerBuilder = std::move(builder);
    rebuildAll();
}

void SectionedListSliver::setSectionHeaderBuilder(SectionHeaderBuilder builder)
{
    m_sectionHeaderBuilder = std::move(builder);
    rebuildAll();
}

void SectionedListSliver::setItemBuilder(ItemBuilder builder)
{
    m_itemBuilder = std::move(builder);
    rebuildAll();
}

void SectionedListSliver::rebuildAll()
{
    // An empty model has no first or last index to announce.
    if (m_model->rowCount() > 0)
        Q_EMIT m_model->dataChanged(m_model->index(0), m_model->index(m_model->rowCount() - 1));
}

QAbstractItemModel *SectionedListSliver::model() const
{
    return m_model;
}

QWidget *SectionedListSliver::createRowView(int row, QWidget *recycled)
{
    QWidget *view = nullptr;
    switch (m_model->rowKind(row)) {
    case ListRowModel::RowKind::header:
        // The header is built anew on each call; `recycled` is not reused for it.
        view = m_headerBuilder ? m_headerBuilder() : nullptr;
        break;
    case ListRowModel::RowKind::section: {
        const ListSection &section = m_model->sectionAt(row);
        const int position = m_model->indexAt(row);
        auto *reusable = dynamic_cast<RecyclableSectionHeader *>(recycled);
        if (reusable && reusable->showSection(section, position))
            return recycled;
        view = m_sectionHeaderBuilder ? m_sectionHeaderBuilder(section, position) : nullptr;
        break;
    }
    case ListRowModel::RowKind::item: {
        const ListItemRef item = m_model->itemAt(row);
        const int itemIndex = m_model->indexAt(row);
        auto *reusable = dynamic_cast<RecyclableRowView *>(recycled);
        if (reusable && reusable->showItem(item, itemIndex))
            return recycled;
        view = m_itemBuilder ? m_itemBuilder(item, itemIndex) : nullptr;
        break;
    }
    }
    // A missing builder, or one that returns null, gives an empty widget, so the result is not
    // null.
    return view ? view : new QWidget;
}

quintptr SectionedListSliver::rowKind(int row) const
{
    switch (m_model->rowKind(row)) {
    case ListRowModel::RowKind::header:
        return listHeaderKind;
    case ListRowModel::RowKind::section:
        return listSectionKind;
    case ListRowModel::RowKind::item: {
        const ListItemRef item = m_model->itemAt(row);
        const ListItemInfo &info = *item;
        // The kind comes from the type of the item. Setting bit 0x4 keeps it apart from the kinds
        // 1 and 2 above: a hash of 1 becomes 5.
        return quintptr(typeid(info).hash_code()) | 0x4;
    }
    }
    return 0;
}
