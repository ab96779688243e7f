#pragma once

#include "features/lists/common/object_list_dependencies.h"

// The dependencies of the project, inbox and archive lists from the program's services; a service
// that is not registered throws ServiceNotRegisteredException with its name.
namespace ObjectListWiring {
ObjectListDependencies dependencies();
// What the row builder of every list reads.
ListRowDependencies rows();
// Where the lists store a manual order: over the sorting repository and the server time difference.
std::shared_ptr<ListOrderSaver> orderSaver();
} // namespace ObjectListWiring
