#pragma once

#include "features/lists/common/object_list_dependencies.h"
#include "internal/service_locator.h"

// The dependencies of the project, inbox and archive lists from the program's services in `locator`;
// a service that is not registered throws ServiceNotRegisteredException with its name.
namespace ObjectListWiring {
ObjectListDependencies dependencies(ServiceLocator &locator = ServiceLocator::instance());
// What the row builder of every list reads.
ListRowDependencies rows(ServiceLocator &locator = ServiceLocator::instance());
// Where the lists store a manual order: over the sorting repository and the server time difference.
std::shared_ptr<ListOrderSaver> orderSaver(ServiceLocator &locator = ServiceLocator::instance());
} // namespace ObjectListWiring
