/*
 * Registers a factory for each of the two folder routes; every call builds a new screen from the
 * dependencies and actions the factory holds.
 */
#include "features/lists/folders/folders_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/folders/folders_screen.h"

void installFolders(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions)
{
    // Both are captured by value, because the factories can run after the reference parameters are
    // gone.
    context.routes().add(RoutePaths::projects, [dependencies, actions](const RouteMatch &) {
        return new RootFoldersScreen(dependencies, actions);
    });
    context.routes().add(RoutePaths::folder, [dependencies, actions](const RouteMatch &match) {
        const QString routeId = match.parameter(QStringLiteral("routeId"));
        // An empty routeId counts as none and is passed on as nullopt.
        return new FoldersScreen(match.parameter(QStringLiteral("folderUuid")),
                                 routeId.isEmpty() ? std::nullopt : std::optional<QString>(routeId),
                                 dependencies, actions);
    });
}
