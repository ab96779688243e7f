#include "core/presentation/navigation/route_visibility_service.h"

#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"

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
    if (!m_visibility.contains(key)) {
        m_keys.append(key);
        m_visibility.insert(key, true);
    }
    listener(m_visibility.value(key));
    return connect(this, &RouteVisibilityService::visibilityChanged, context,
                   [key, listener = std::move(listener)](const QString &changedKey, bool visible) {
                       if (changedKey == key)
                           listener(visible);
                   });
}

void RouteVisibilityService::routeChanged(const QString &location)
{
    if (m_location == location)
        return;
    m_location = location;
    for (const QString &key : std::as_const(m_keys)) {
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
    m_navigation = nullptr;
    m_keys.clear();
    m_visibility.clear();
    m_location.reset();
}
