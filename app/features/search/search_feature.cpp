/*
 * Registers the search route with a factory that makes a new screen per match. The getter is
 * copied into the factory and called only then, so the state holder need not exist at install.
 */
#include "features/search/search_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/search/search_screen.h"

void installSearch(FeatureContext &context, const SearchScreenDependencies &dependencies)
{
    context.routes().add(RoutePaths::search,
                         [bloc = dependencies.bloc](const RouteMatch &) { return new SearchScreen(bloc()); });
}
