#pragma once

#include "features/lists/files/resource_screen_dependencies.h"

class Application;
class ServiceLocator;

// The attachment screens' services from the program's services in `locator`, and the app-wide
// cloud file actions with the share-link messages.
namespace FilesWiring {
ResourceScreenDependencies screenServices(ServiceLocator &locator);
// Provides CloudActionsBloc (registered as the transfer source of the attachment rows), the
// share-link bar over the window, and the viewer's services.
void attach(Application &application);
} // namespace FilesWiring
