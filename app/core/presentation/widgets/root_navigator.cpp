#include "core/presentation/widgets/root_navigator.h"

#include "core/presentation/widgets/focus_ring.h"
#include "core/presentation/widgets/overlay_route.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace {
// Carries a route's result to the coroutine that waits for it. It belongs to that coroutine, so the
// result arrives even when the route (or its whole window) is destroyed right after closing.
class RouteResult : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ready(const QVariant &result);
};
} // namespace

RootNavigator::RootNavigator(QWidget *host)
    : QObject(host)
    , m_host(host)
{
    setObjectName(QStringLiteral("RootNavigator"));
    host->installEventFilter(this);
}

RootNavigator *RootNavigator::of(const QWidget *context)
{
    QWidget *window = context->window();
    if (auto *existing =
            window->findChild<RootNavigator *>(QStringLiteral("RootNavigator"), Qt::FindDirectChildrenOnly))
        return existing;
    return new RootNavigator(window);
}

QCoro::Task<QVariant> RootNavigator::push(OverlayRoute *route)
{
    QPointer<OverlayRoute> guard(route);
    const QPointer<QWidget> previousFocus = QApplication::focusWidget();
    // The focus goes back as it was: marked by its ring only when it came from the keyboard.
    const FocusRing *previousRing = previousFocus
        ? previousFocus->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
    const Qt::FocusReason backReason =
        previousRing && previousRing->isVisible() ? Qt::OtherFocusReason : Qt::PopupFocusReason;
    auto result = std::make_unique<RouteResult>();
    connect(route, &OverlayRoute::closed, result.get(), &RouteResult::ready);
    route->setParent(m_host);
    route->setGeometry(m_host->rect());
    m_routes.append(guard);
    connect(route, &OverlayRoute::closed, this, [this, route, previousFocus, backReason] {
        m_routes.removeIf([route](const QPointer<OverlayRoute> &entry) { return !entry || entry == route; });
        // Not for a route destroyed with its window, whose widgets are going away.
        if (route->isClosing())
            restoreFocus(route, previousFocus, backReason);
        Q_EMIT routesChanged();
    });
    route->show();
    route->raise();
    // The keys go to the new layer: to the control its content focused when shown, else to a
    // content that takes keys itself (a menu), else to the layer.
    QWidget *focus = route->focusWidget();
    if (!focus || focus == route) {
        QWidget *content = route->content();
        focus = content && content->focusPolicy() != Qt::NoFocus ? content : route;
    }
    focus->setFocus(Qt::OtherFocusReason);
    route->enter();
    Q_EMIT routesChanged();
    const QVariant value = co_await qCoro(result.get(), &RouteResult::ready);
    co_return value;
}

void RootNavigator::restoreFocus(OverlayRoute *closed, QWidget *previous, Qt::FocusReason reason)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != closed && !closed->isAncestorOf(focus))
        return; // the focus is already elsewhere (a layer opened over it took it and kept it)
    OverlayRoute *top = topRoute();
    const OverlayRoute *previousRoute = previous ? OverlayRoute::of(previous) : nullptr;
    const bool previousUsable = previous && previous->isVisible() && previous->isEnabled() &&
        (previousRoute ? previousRoute == top : top == nullptr);
    if (previousUsable)
        previous->setFocus(reason);
    else if (top)
        (top->focusWidget() ? top->focusWidget() : top)->setFocus(Qt::OtherFocusReason);
    else
        m_host->setFocus(Qt::OtherFocusReason); // keys must not stay with a layer that is leaving
}

bool RootNavigator::canPop() const
{
    return topRoute() != nullptr;
}

void RootNavigator::pop(const QVariant &result)
{
    if (OverlayRoute *route = topRoute())
        route->close(result);
}

OverlayRoute *RootNavigator::topRoute() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (*it && !(*it)->isClosing())
            return *it;
    }
    return nullptr;
}

QList<OverlayRoute *> RootNavigator::routes() const
{
    QList<OverlayRoute *> result;
    for (const auto &route : m_routes) {
        if (route && !route->isClosing())
            result.append(route);
    }
    return result;
}

bool RootNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        for (const auto &route : m_routes) {
            if (route)
                route->setGeometry(m_host->rect());
        }
    }
    return QObject::eventFilter(watched, event);
}

#include "root_navigator.moc"
