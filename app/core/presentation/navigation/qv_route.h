#pragma once

#include "core/presentation/desktop/d_navigation_bar_type.h"
#include "core/presentation/navigation/route_path.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVRoute;
class QWidget;

// A location matched against one route: the parameter values (decoded) and, for a route that
// provides one, the page's route id.
struct RouteMatch
{
    QString location;
    const QVRoute *route = nullptr;
    int branchIndex = 0;
    QHash<QString, QString> parameters;
    std::optional<RouteId> routeId;

    QString parameter(const QString &name) const { return parameters.value(name); }
};

// One route of the router: a route path, the screen it builds and an optional redirect.
class QVRoute
{
public:
    using ScreenBuilder = std::function<QWidget *(const RouteMatch &)>;
    // Yields a location to go to instead, or nothing to stay.
    using Redirect = std::function<QCoro::Task<std::optional<QString>>()>;

    QVRoute(RoutePath routePath, ScreenBuilder builder, bool provideRouteId = false, Redirect redirect = {});

    const RoutePath &routePath() const { return m_routePath; }
    // "/" + the route path's path.
    QString path() const { return QLatin1Char('/') + m_routePath.path(); }
    bool providesRouteId() const { return m_provideRouteId; }
    const Redirect &redirect() const { return m_redirect; }

    // The match of `location` (segments already split and decoded), or nothing: the first segment
    // is the route's name and there is exactly one further segment per parameter.
    std::optional<RouteMatch> match(const QString &location, const QStringList &segments) const;

    QWidget *build(const RouteMatch &match) const { return m_builder(match); }

private:
    RoutePath m_routePath;
    ScreenBuilder m_builder;
    bool m_provideRouteId = false;
    Redirect m_redirect;
};

// One branch of the navigation shell: its own navigator with its own page stack. Branches with a
// panel type show their pages inside the branch panel with the navigation tree.
struct RouteBranch
{
    int index = 0;
    QString navigatorName;
    std::optional<DNavigationBarType> panelType;
    QList<QVRoute> routes;

    // The location of the branch's first route, where the branch starts.
    QString initialLocation() const { return routes.first().routePath().locationWith(); }
};
