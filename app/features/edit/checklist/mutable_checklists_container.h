#pragma once

#include "features/edit/checklist/checklist_list_item.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>

class QVListView;

// The reorderable list of checklist items: one row per item (check box, title, delete glyph). A
// finished drag reports the uuids of all rows in their new order. The list keeps no data of its own.
class MutableChecklistsContainer : public QWidget
{
    Q_OBJECT

public:
    using ReorderCallback = std::function<void(const QStringList &uuids)>;

    MutableChecklistsContainer(QList<ChecklistListItem> items, ReorderCallback onReorder, bool compact,
                               QWidget *parent = nullptr);

    void setItems(QList<ChecklistListItem> items);
    const QList<ChecklistListItem> &items() const { return m_items; }
    QVListView *listView() const { return m_list; }

private:
    QWidget *buildRow(const QString &uuid) const;

    QList<ChecklistListItem> m_items;
    bool m_compact;
    QVListView *m_list;
};

// One item's row: a rounded panel with the check box, the title (grey when ticked) and the delete
// glyph.
class ChecklistItemRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumRowHeight = 56;

    explicit ChecklistItemRow(const ChecklistListItem &item, QWidget *parent = nullptr);

    QWidget *checkBox() const { return m_check; }
    QWidget *titleArea() const { return m_title; }
    QWidget *deleteButton() const { return m_delete; }
    bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_active;
    QWidget *m_check;
    QWidget *m_title;
    QWidget *m_delete;
};
