#pragma once

#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class ContextCircleItem;

// The choice of one context of a family (priority or colour): a caption over a bordered box with
// one round item per choice, the selected one ringed. A tap on the selected item clears the choice
// (the remove callback); a tap on another chooses it (the add callback with a new entry).
class FamilyContextsView : public QWidget
{
    Q_OBJECT

public:
    using OnAdded = std::function<void(const SelectionListItem &)>;
    using OnRemoved = std::function<void()>;

    void setSelected(const std::optional<SelectionListItem> &selected);
    QString selectedUuid() const { return m_selectedUuid; }
    QList<ContextCircleItem *> items() const { return m_items; }

protected:
    FamilyContextsView(const QString &caption, bool wrap, OnAdded onAdded, OnRemoved onRemoved,
                       QWidget *parent);
    void addItem(ContextCircleItem *item);
    // After the last item: a single row keeps its items on the left.
    void endItems();
    void tapped(const QString &uuid, QChar glyph);

private:
    OnAdded m_onAdded;
    OnRemoved m_onRemoved;
    QString m_selectedUuid;
    QLayout *m_itemsLayout;
    QList<ContextCircleItem *> m_items;
};

// "context_priority": "priority1" to "priority4", always in that order.
class PriorityContextsView : public FamilyContextsView
{
    Q_OBJECT

public:
    PriorityContextsView(std::optional<SelectionListItem> selected, OnAdded onAdded, OnRemoved onRemoved,
                         QWidget *parent = nullptr);
};

// "context_color": the offered colour contexts in their order, wrapping onto further lines.
class ColorContextsView : public FamilyContextsView
{
    Q_OBJECT

public:
    ColorContextsView(QList<SelectionListItem> colorContexts, std::optional<SelectionListItem> selected,
                      OnAdded onAdded, OnRemoved onRemoved, QWidget *parent = nullptr);
};
