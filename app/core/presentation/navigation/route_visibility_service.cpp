/*
 * Keeps one visibility flag per route key and broadcasts the flags that change. Published
 * navigation states and the router's own location changes both end in update, which compares each
 * key with the location now shown. Listeners share a single signal and pick out their own key. The
 * location stays unset until the first route change, and while it is unset no comparison is made.
 */
#include "core/presentation/navigation/route_visibility_service.h"

#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"

#include <QtCore/QTimer>

#include <utility>

RouteVisibilityService::RouteVisibilityService(QObject *parent)
    : QObject(parent)
{ }

void RouteVisibilityService::initialize(NavigationBloc *navigation)
{
    if (m_navigation || !navigation)
        return;
    m_navigation = navigation;
    m_navigationConnection =
        navigation->listen(this, [this](const NavigationState &state) { routeChanged(state.location); });
    // The subscription is followed by a direct run with the current state, so keys requested
    // earlier are checked without waiting for the next published state.
    routeChanged(navigation->state().location);
}

QString RouteVisibilityService::routeKey(const QString &path, const std::optional<QString> &routeId)
{
    return routeId ? path + QLatin1Char('/') + *routeId : path;
}

QMetaObject::Connection RouteVisibilityService::isRouteVisible(const QString &path,
                                                               const std::optional<QString> &routeId,
                                                               const QObject *context,
                                                               std::function<void(bool)> listener)
{
    const QString key = routeKey(path, routeId);
    // With no location known yet, a key counts as shown.
    const bool shown = !m_location || key == shownLocation();
    if (!m_visibility.contains(key)) {
        m_keys.append(key);
        m_visibility.insert(key, shown);
    } else if (shown && !m_visibility.value(key)) {
        // A page built again for a covered key, now that the router shows it.
        m_visibility.insert(key, true);
        // Sent before the new listener is connected below, so that one gets the value once, from
        // the direct call; the flag is stored first, so a listener that asks again reads the new
        // value.
        Q_EMIT visibilityChanged(key, true);
    }
    listener(m_visibility.value(key));
    return connect(this, &RouteVisibilityService::visibilityChanged, context,
                   [key, listener = std::move(listener)](const QString &changedKey, bool visible) {
                       // The signal goes out for all keys, so each connection filters for its own.
                       if (changedKey == key)
                           listener(visible);
                   });
}

void RouteVisibilityService::routeChanged(const QString &location)
{
    m_location = location;
    followRouter();
    update();
}

AppRouter *RouteVisibilityService::router() const
{
    return m_navigation ? m_navigation->router() : nullptr;
}

QString RouteVisibilityService::shownLocation() const
{
    // The navigation state publishes its router's location a little later, and pages are built
    // while the router changes to them: the router knows first.
    const AppRouter *router = this->router();
    // An empty answer from the router counts as no answer, and the last location given to
    // routeChanged is used instead.
    const QString shown = router ? router->targetLocation() : QString();
    return shown.isEmpty() ? m_location.value_or(QString()) : shown;
}

void RouteVisibilityService::followRouter()
{
    AppRouter *router = this->router();
    // Connecting again to the same router would run the handler twice for each change.
    if (router == m_followedRouter)
        return;
    disconnect(m_routerConnection);
    m_followedRouter = router;
    if (!router)
        return;
    // Once per turn of the event loop: the steps of one navigation (a branch switch and the push
    // that follows it) show only the page they end on.
    m_routerConnection = connect(router, &AppRouter::locationChanged, this, [this] {
        // The first change in a turn sets the flag and starts the timer; later ones find it set
        // and return, so three quick changes lead to one update.
        if (std::exchange(m_updateQueued, true))
            return;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the update, so a location change caused by a listener can queue
            // another check.
            m_updateQueued = false;
            update();
        });
    });
}

void RouteVisibilityService::update()
{
    // A timer still pending when reset is called also ends here, as long as no new location has
    // been given.
    if (!m_location)
        return;
    const QString location = shownLocation();
    for (const QString &key : std::as_const(m_keys)) {
        // The match is on the whole text: with "/project/abc/4" shown, the key "/project/abc/3" is
        // hidden although the project is the same.
        const bool visible = key == location;
        if (m_visibility.value(key) != visible) {
            m_visibility.insert(key, visible);
            Q_EMIT visibilityChanged(key, visible);
        }
    }
}

void RouteVisibilityService::reset()
{
    disconnect(m_navigationConnection);
    disconnect(m_routerConnection);
    m_navigation = nullptr;
    // Left set, this would make followRouter take the same router for one already followed and
    // skip the connection.
    m_followedRouter = nullptr;
    m_keys.clear();
    m_visibility.clear();
    m_location.reset();
}
