/*
 * Registers the archive route with a factory that keeps its own copies of the dependencies and the
 * shared actions and makes a new screen per call.
 */
#include "features/lists/archive/archive_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/archive/archive_screen.h"

void installArchive(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions)
{
    context.routes().add(RoutePaths::archive, [dependencies, actions](const RouteMatch &) {
        return new ArchiveScreen(dependencies, actions);
    });
}
