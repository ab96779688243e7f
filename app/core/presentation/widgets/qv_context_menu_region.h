#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

// Turns a right click on its child into the application's context menu at the pointer. The
// menu-state callback is told true when the menu opens and false once it has closed.
class QVContextMenuRegion : public QWidget
{
    Q_OBJECT

public:
    QVContextMenuRegion(QWidget *child, QList<PopupMenuItemData> entries,
                        std::function<void(bool isOpen)> onMenuState = {}, QWidget *parent = nullptr);

    void setEntries(QList<PopupMenuItemData> entries);
    // Entries made only when first asked for (a grid makes many regions whose menus are seldom
    // opened); they are made once and kept.
    void setEntriesBuilder(std::function<QList<PopupMenuItemData>()> builder);
    const QList<PopupMenuItemData> &entries() const;
    void setHitTestBehavior(HitTestBehavior behavior) { m_hitTest = behavior; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The Menu key (or Shift+F10) on a list row opens the menu where the list points.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showPopupMenu(QPoint globalPosition);

    mutable QList<PopupMenuItemData> m_entries;
    mutable std::function<QList<PopupMenuItemData>()> m_entriesBuilder;
    std::function<void(bool)> m_onMenuState;
    HitTestBehavior m_hitTest = HitTestBehavior::deferToChild;
};
