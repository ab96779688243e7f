#pragma once

#include "features/navigation_tree_view/navigation_tree_services.h"

// The side-bar trees' services from the registrations and the app-wide holders.
namespace NavigationTreeWiring {
NavigationTreeServices services();
} // namespace NavigationTreeWiring
