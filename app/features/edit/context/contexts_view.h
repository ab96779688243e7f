#pragma once

#include "features/shared/popup/object_selection_options.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class AddListItem;
class ContextItem;
class QVBoxLayout;

// The plain contexts of a task or project: the caption "context_title" over a bordered box with
// one row per entry (with the remove glyph) and a last row that opens the context picker ("add_
// context_title", or "no_context_title" while there are none). The view changes nothing itself: it
// reports a removal, or the entries with the picked one added, through its callbacks, and is handed
// the new entries with `setItems` (rows are kept by uuid).
class ContextsView : public QWidget
{
    Q_OBJECT

public:
    using OnRemoved = std::function<void(const SelectionListItem &)>;
    using OnChanged = std::function<void(const QList<SelectionListItem> &)>;

    ContextsView(QList<SelectionListItem> items, OnRemoved onRemoved, OnChanged onChanged,
                 ObjectSelectionDialog pickObject, QWidget *parent = nullptr);

    void setItems(QList<SelectionListItem> items);
    const QList<SelectionListItem> &items() const { return m_items; }
    // The entry rows in order, then the add row.
    QList<ContextItem *> rows() const;
    AddListItem *addRow() const { return m_addRow; }

private:
    static QCoro::Task<> pick(QPointer<ContextsView> self, QPointer<QWidget> anchor);
    ContextItem *makeRow(const SelectionListItem &item);
    void updateAddRow();

    QList<SelectionListItem> m_items;
    OnRemoved m_onRemoved;
    OnChanged m_onChanged;
    ObjectSelectionDialog m_pickObject;
    QVBoxLayout *m_rowsLayout;
    QList<ContextItem *> m_rows;
    AddListItem *m_addRow = nullptr;
};
