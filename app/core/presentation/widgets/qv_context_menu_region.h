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

    void setEntries(QList<PopupMenuItemData> entries) { m_entries = std::move(entries); }
    const QList<PopupMenuItemData> &entries() const { return m_entries; }
    void setHitTestBehavior(HitTestBehavior behavior) { m_hitTest = behavior; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The Menu key (or Shift+F10) on a list row opens the menu where the list points.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showPopupMenu(QPoint globalPosition);

    QList<PopupMenuItemData> m_entries;
    std::function<void(bool)> m_onMenuState;
    HitTestBehavior m_hitTest = HitTestBehavior::deferToChild;
};
