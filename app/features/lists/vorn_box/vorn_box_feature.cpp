/*
 * Registers the inbox's route with a factory that makes a new screen per call and holds its own
 * copies of the dependencies and actions.
 */
#include "features/lists/vorn_box/vorn_box_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/vorn_box/vorn_box_screen.h"

void installVornBox(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions)
{
    context.routes().add(RoutePaths::vornBox, [dependencies, actions](const RouteMatch &) {
        return new VornBoxScreen(dependencies, actions);
    });
}
