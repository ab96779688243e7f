/*
 * Registers three routes, each with a factory that makes a new screen for a match. The factories
 * hold their own copies of the dependencies and the shared actions, so they stay usable after
 * installContexts has returned.
 */
#include "features/lists/contexts/contexts_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/contexts/contexts_screen.h"
#include "features/lists/contexts/no_context_screen.h"

namespace {

// An empty parameter becomes std::nullopt, so the screens can tell "no route id" by the optional
// alone.
std::optional<QString> routeIdOf(const RouteMatch &match)
{
    const QString routeId = match.parameter(QStringLiteral("routeId"));
    return routeId.isEmpty() ? std::nullopt : std::optional<QString>(routeId);
}

} // namespace

void installContexts(FeatureContext &context, const ObjectListDependencies &dependencies,
                     const std::shared_ptr<ListObjectActions> &actions)
{
    // The root takes nothing from the match: it has neither a context uuid nor a route id.
    context.routes().add(RoutePaths::contexts, [dependencies, actions](const RouteMatch &) {
        return new RootContextsScreen(dependencies, actions);
    });
    context.routes().add(RoutePaths::context, [dependencies, actions](const RouteMatch &match) {
        return new ContextsScreen(match.parameter(QStringLiteral("contextUuid")), routeIdOf(match),
                                  dependencies, actions);
    });
    context.routes().add(RoutePaths::noContext, [dependencies, actions](const RouteMatch &match) {
        return new NoContextScreen(routeIdOf(match), dependencies, actions);
    });
}
