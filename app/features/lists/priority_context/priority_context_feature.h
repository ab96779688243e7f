#pragma once

#include "features/lists/priority_context/priority_context_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The priority matrix's entry: the route "priority_context" (/priority_context/<routeId>).
// Its screens read `dependencies` and act on
// their rows with `actions`.
void installPriorityContext(FeatureContext &context, const PriorityContextDependencies &dependencies,
                            const std::shared_ptr<ListObjectActions> &actions = {});
