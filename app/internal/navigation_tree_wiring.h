#pragma once

#include "features/navigation_tree_view/navigation_tree_dependencies.h"

// The side-bar trees' services from the registrations and the app-wide holders.
namespace NavigationTreeWiring {
NavigationTreeDependencies services();
} // namespace NavigationTreeWiring
