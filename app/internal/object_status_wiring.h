#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "internal/service_locator.h"

#include <memory>

class Application;
class ListObjectActions;

// The object commands' services from the registrations, the app-wide status holder with the
// dialog that explains its refusals, and the row actions handed to the list screens.
namespace ObjectStatusWiring {
// The transactions of the registered data source and the registered usage-event sender.
ObjectCommandDependencies commandServices(ServiceLocator &locator = ServiceLocator::instance());
// Provides ObjectStatusChangeBloc to the application and shows its refusals in its window.
void attach(Application &application);
// The row actions of a new list screen; none without a registered data source.
std::shared_ptr<ListObjectActions> listActions(ServiceLocator &locator = ServiceLocator::instance());
} // namespace ObjectStatusWiring
