/*
 * Registers the project route, whose factory builds a screen from the uuid and route id found in
 * the matched path.
 */
#include "features/lists/project/project_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/project/project_screen.h"

void installProject(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions)
{
    // Both arguments are captured by value because the factory is called after this function has
    // returned.
    context.routes().add(RoutePaths::project, [dependencies, actions](const RouteMatch &match) {
        const QString routeId = match.parameter(QStringLiteral("routeId"));
        return new ProjectScreen(match.parameter(QStringLiteral("projectUuid")),
                                 routeId.isEmpty() ? std::nullopt : std::optional<QString>(routeId),
                                 dependencies, actions);
    });
}
