/*
 * Matches an already split location against one route and collects its parameters by position.
 */
#include "core/presentation/navigation/qv_route.h"

QVRoute::QVRoute(RoutePath routePath, ScreenBuilder builder, bool provideRouteId, Redirect redirect)
    : m_routePath(std::move(routePath))
    , m_builder(std::move(builder))
    , m_provideRouteId(provideRouteId)
    , m_redirect(std::move(redirect))
{ }

std::optional<RouteMatch> QVRoute::match(const QString &location, const QStringList &segments) const
{
    const QStringList &names = m_routePath.parameters();
    // Comparing sizes first also guarantees a first segment to read. A route with two parameters
    // accepts exactly three segments.
    if (segments.size() != names.size() + 1 || segments.first() != m_routePath.name())
        return std::nullopt;
    RouteMatch result;
    result.location = location;
    // A plain pointer: the match must not outlive this route object or its move to another
    // address.
    result.route = this;
    for (qsizetype i = 0; i < names.size(); ++i)
        result.parameters.insert(names.at(i), segments.at(i + 1));
    // A missing or non-numeric "routeId" becomes 0.
    if (m_provideRouteId)
        result.routeId = RouteId { result.parameter(QStringLiteral("routeId")).toLongLong() };
    return result;
}
