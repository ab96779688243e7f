#pragma once

#include "features/navigation_tree_view/navigation_tree_dependencies.h"

#include <functional>

class FeatureContext;

// The side-bar trees' entry: every branch's tree panel gets the tree of its kind with its own holder,
// which builds at once, again after every finished synchronisation, and ends with the panel.
// The holders work with `services`.
void installNavigationTree(FeatureContext &context, const NavigationTreeDependencies &services);
