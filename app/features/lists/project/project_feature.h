#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The project screen's entry: the route "project" (/project/<uuid>/<routeId>). Its screens read
// `dependencies` and act on their rows with `actions`.
void installProject(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions = {});
