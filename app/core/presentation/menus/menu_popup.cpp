/*
 * Shows a list of menu entries as a popup route on the root navigator and runs the chosen action
 * once the popup has closed. The entries are turned into view data in the same order, so the index
 * reported by the view also addresses the caller's list. The view reports a choice, the route
 * closes, and the waiting coroutine resumes, gives the focus back and runs the action. A
 * process-wide observer is told before the popup is built.
 */
#include "core/presentation/menus/menu_popup.h"

#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/popup_menu_item_data.h"
#include "core/presentation/widgets/root_navigator.h"

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <memory>

namespace {

constexpr int windowMargin = 8;
constexpr int iconPixels = 40; // drawn at twice the shown size, tinted where it is painted

MenuPopup::Observer &observer()
{
    // A function-local static is built on first use, so setting or reading the observer does not
    // depend on the initialization order of other globals.
    static MenuPopup::Observer value;
    return value;
}

QIcon iconOf(const DesktopIcon &icon)
{
    if (icon.drawn)
        return QIcon(DesktopIcons::pixmap(*icon.drawn, Qt::white, iconPixels));
    // Without a drawn icon the glyph is painted on a transparent square. A null glyph leaves the
    // square empty, so the entry still gets an icon of the same size.
    QPixmap pixmap(iconPixels, iconPixels);
    pixmap.fill(Qt::transparent);
    if (!icon.glyph.isNull()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(IconHelper::iconFont(iconPixels));
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(icon.glyph));
    }
    return QIcon(pixmap);
}

// What screen readers call the menu: the name of the button that opened it.
QString anchorName(QWidget *anchor)
{
    // The anchor's own name comes first, then its descendants' names, since the anchor may be a
    // plain wrapper around the widget that carries the name.
    QList<QWidget *> candidates { anchor };
    candidates += anchor->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(candidates)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

// Hangs the menu under its anchor; inside the window when the anchor is near an edge.
class AnchoredMenuRoute : public OverlayRoute
{
public:
    explicit AnchoredMenuRoute(QPoint position)
        : OverlayRoute({ .barrierColor = Qt::transparent, .barrierDismissible = true, .closeOnEscape = true })
        , m_position(position)
    { }

protected:
    QRect contentGeometry() const override
    {
        if (!content())
            return {};
        const QSize size = content()->sizeHint();
        // In a window 300 wide, a menu 200 wide wanted at x 150 moves to 300 - 200 - 8 = 92. In a
        // window only 180 wide the upper bound would be -28; the inner max raises it to 8, because
        // std::clamp needs a lower bound that does not exceed the upper one.
        const int x = std::clamp(m_position.x(), windowMargin,
                                 std::max(windowMargin, width() - size.width() - windowMargin));
        const int y = std::clamp(m_position.y(), windowMargin,
                                 std::max(windowMargin, height() - size.height() - windowMargin));
        return QRect(QPoint(x, y), size);
    }

private:
    QPoint m_position;
};

} // namespace

QCoro::Task<> MenuPopup::show(QWidget *anchor, QList<QVMenuItem> items)
{
    RootNavigator *navigator = anchor ? RootNavigator::of(anchor) : nullptr;
    if (!navigator)
        co_return;
    if (observer())
        observer()(anchor, items);
    QList<PopupMenuItemData> entries;
    for (const QVMenuItem &item : items)
        entries.append(PopupMenuItemData(iconOf(item.icon), item.title, item.onTap, item.enabled));
    const QPoint below = anchor->mapTo(anchor->window(), QPoint(0, anchor->height()));
    // The anchor's bottom left corner is known in window coordinates, while the route places its
    // content in those of the navigator's host, hence the second mapping.
    auto *route = new AnchoredMenuRoute(navigator->host()->mapFrom(anchor->window(), below));
    auto *view = new ContextMenuView(entries);
    view->setAccessibleName(anchorName(anchor));
    // Stays at -1 when the popup is dismissed without a choice. It is shared because both the
    // connection and this coroutine use it.
    auto chosen = std::make_shared<int>(-1);
    QObject::connect(view, &ContextMenuView::chosen, route, [route, chosen](int index) {
        *chosen = index;
        route->close();
    });
    route->setContent(view);
    view->setFocus(Qt::PopupFocusReason);
    // The anchor may be destroyed while the popup is open, so it is checked again after the wait.
    QPointer<QWidget> guard(anchor);
    co_await navigator->push(route);
    if (guard)
        guard->setFocus(Qt::PopupFocusReason);
    // The list is the coroutine's own copy and outlives the wait. The action runs after the focus
    // has gone back, so an action that moves the focus has the last word.
    if (*chosen >= 0 && items[*chosen].onTap)
        items[*chosen].onTap();
}

void MenuPopup::showDetached(QWidget *anchor, QList<QVMenuItem> items)
{
    AppErrorZone::runDetached(show(anchor, std::move(items)));
}

void MenuPopup::setObserver(Observer value)
{
    observer() = std::move(value);
}
