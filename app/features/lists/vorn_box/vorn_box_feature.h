#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The inbox's entry: the route "/vorn_box". Its screens read `dependencies`
// and act on their rows with `actions`.
void installVornBox(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions = {});
