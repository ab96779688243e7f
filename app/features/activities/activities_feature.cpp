/*
 * Registers the activities route with a factory that makes a new screen per match, from its own
 * copy of the services.
 */
#include "features/activities/activities_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/activities/activities_screen.h"

void installActivities(FeatureContext &context, const ActivitiesDependencies &services)
{
    context.routes().add(RoutePaths::activities,
                         [services](const RouteMatch &) { return new ActivitiesScreen(services); });
}
