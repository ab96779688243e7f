#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The project screen's entry: the route "project" (/project/<uuid>/<routeId>). `dependencies` and
// `actions` are asked for each new screen.
void installProject(FeatureContext &context, std::function<ObjectListDependencies()> dependencies,
                    std::function<std::shared_ptr<ListObjectActions>()> actions = {});
