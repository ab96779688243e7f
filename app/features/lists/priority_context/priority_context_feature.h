#pragma once

#include "features/lists/priority_context/priority_context_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The priority matrix's entry: the route "priority_context" (/priority_context/<routeId>).
// `dependencies` and `actions` are asked for each new screen.
void installPriorityContext(FeatureContext &context,
                            std::function<PriorityContextDependencies()> dependencies,
                            std::function<std::shared_ptr<ListObjectActions>()> actions = {});
