#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The favourites' entry: the route "/favorites". `dependencies` and `actions` are asked for each
// new screen.
void installFavorites(FeatureContext &context, std::function<ObjectListDependencies()> dependencies,
                      std::function<std::shared_ptr<ListObjectActions>()> actions = {});
