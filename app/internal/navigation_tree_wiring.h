#pragma once

#include "features/navigation_tree_view/navigation_tree_dependencies.h"
#include "internal/service_locator.h"

// The side-bar trees' services from the program's services in `locator` and the app-wide holders.
namespace NavigationTreeWiring {
NavigationTreeDependencies services(ServiceLocator &locator = ServiceLocator::instance());
} // namespace NavigationTreeWiring
