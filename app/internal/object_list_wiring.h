#pragma once

#include "features/lists/common/object_list_dependencies.h"

// The dependencies of the project, inbox and archive lists from the registrations.
namespace ObjectListWiring {
ObjectListDependencies dependencies();
// What the row builder of every list reads, from the registrations; parts not registered stay empty.
ListRowDependencies rows();
// Where the lists store a manual order: the registered saver, else one over the registered sorting
// repository and server time difference; none when they are not registered (a shell without storage).
std::shared_ptr<ListOrderSaver> orderSaver();
} // namespace ObjectListWiring
