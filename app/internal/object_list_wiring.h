#pragma once

#include "features/lists/common/object_list_dependencies.h"

// The dependencies of the project, inbox and archive lists from the registrations.
namespace ObjectListWiring {
ObjectListDependencies dependencies();
} // namespace ObjectListWiring
