#pragma once

#include "features/ai/ai_dependencies.h"

class ServiceLocator;

// The assistant's services from the program's services in `locator`, the router and the file
// import.
namespace AiWiring {
AiDependencies services(ServiceLocator &locator);
} // namespace AiWiring
