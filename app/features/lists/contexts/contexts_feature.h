#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The context tree's entry: the routes "/contexts" (the root), "context" (one context, the colour
// group included) and "/no_context" (the tasks without context). `dependencies` and `actions` are
// asked for each new screen.
void installContexts(FeatureContext &context, std::function<ObjectListDependencies()> dependencies,
                     std::function<std::shared_ptr<ListObjectActions>()> actions = {});
