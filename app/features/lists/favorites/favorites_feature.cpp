/*
 * Registers the favourites route with a factory that builds a new screen for each match. The
 * factory captures its arguments by value because it runs long after this function's references
 * have ended.
 */
#include "features/lists/favorites/favorites_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/favorites/favorites_screen.h"

void installFavorites(FeatureContext &context, const ObjectListDependencies &dependencies,
                      const std::shared_ptr<ListObjectActions> &actions)
{
    context.routes().add(RoutePaths::favorites, [dependencies, actions](const RouteMatch &) {
        return new FavoritesScreen(dependencies, actions);
    });
}
