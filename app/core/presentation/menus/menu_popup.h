#pragma once

#include "core/presentation/menus/qv_menu_item.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

// The popup of the creation and "more" menus: just below `anchor`, aligned with its left edge, on
// the root navigator of the anchor's window, without an opening animation. Arrows move between
// the entries, Enter or a click chooses one (the popup closes, then its action runs), Escape or a
// click outside closes it; the keyboard focus then goes back to the anchor. An empty list still
// opens an (empty) popup. Completes when the popup has closed and the chosen action has run.
class MenuPopup
{
public:
    using Observer = std::function<void(QWidget *anchor, const QList<QVMenuItem> &items)>;

    static QCoro::Task<> show(QWidget *anchor, QList<QVMenuItem> items);
    // Starts showing and returns at once.
    static void showDetached(QWidget *anchor, QList<QVMenuItem> items);

    // Test seam: told of every popup as it opens (the popup still opens). Empty: nobody is told.
    static void setObserver(Observer observer);

private:
    MenuPopup() = delete;
};
