#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The context tree's entry: the routes "/contexts" (the root), "context" (one context, the colour
// group included) and "/no_context" (the tasks without context). Its screens read `dependencies`
// and act on their rows with `actions`.
void installContexts(FeatureContext &context, const ObjectListDependencies &dependencies,
                     const std::shared_ptr<ListObjectActions> &actions = {});
