/*
 * Registers the priority matrix's route with a factory that makes a new screen for each match.
 */
#include "features/lists/priority_context/priority_context_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/priority_context/priority_context_screen.h"

void installPriorityContext(FeatureContext &context, const PriorityContextDependencies &dependencies,
                            const std::shared_ptr<ListObjectActions> &actions)
{
    // Captured by value, because the factory runs after the references passed in here may have
    // ended.
    context.routes().add(RoutePaths::priorityContext, [dependencies, actions](const RouteMatch &match) {
        const QString routeId = match.parameter(QStringLiteral("routeId"));
        // A missing or empty route parameter becomes nullopt, not an empty id.
        return new PriorityContextScreen(routeId.isEmpty() ? std::nullopt : std::optional<QString>(routeId),
                                         dependencies, actions);
    });
}
