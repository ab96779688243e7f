#pragma once

#include "core/presentation/widgets/lists/list_row_model.h"
#include "core/presentation/widgets/lists/sliver.h"

#include <functional>

class QWidget;

// The rows of a sectioned list as a sliver: a ListRowModel whose rows are built by the list's
// builders (the header row by the header builder, section-header rows by the section-header builder
// with the section and its position, item rows by the item builder with the row and its item
// index). Used by the list view and the sliver list.
class SectionedListSliver : public Sliver
{
    Q_OBJECT

public:
    using HeaderBuilder = std::function<QWidget *()>;
    using SectionHeaderBuilder = std::function<QWidget *(const ListSection &section, int sectionPosition)>;
    using ItemBuilder = std::function<QWidget *(const ListItemRef &item, int itemIndex)>;

    explicit SectionedListSliver(QObject *parent = nullptr);
    ~SectionedListSliver() override;

    ListRowModel *rowModel() const { return m_model; }

    void setHeaderBuilder(HeaderBuilder builder);
    void setSectionHeaderBuilder(SectionHeaderBuilder builder);
    void setItemBuilder(ItemBuilder builder);
    bool hasHeaderBuilder() const { return bool(m_headerBuilder); }

    QAbstractItemModel *model() const override;
    QWidget *createRowView(int row, QWidget *recycled) override;
    quintptr rowKind(int row) const override;

private:
    void rebuildAll();

    ListRowModel *m_model;
    HeaderBuilder m_headerBuilder;
    SectionHeaderBuilder m_sectionHeaderBuilder;
    ItemBuilder m_itemBuilder;
};
