/*
 * Binds the trash path to a factory that builds a new screen per match, from a copy of `services`
 * the route owns.
 */
#include "features/trash_bin/trash_bin_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/trash_bin/trash_bin_screen.h"

void installTrashBin(FeatureContext &context, const TrashBinDependencies &services)
{
    context.routes().add(RoutePaths::trashBin,
                         [services](const RouteMatch &) { return new TrashBinScreen(services); });
}
