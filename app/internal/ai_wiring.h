#pragma once

#include "features/ai/ai_dependencies.h"

// The assistant's services from the registrations, the router and the file import.
namespace AiWiring {
AiDependencies services();
} // namespace AiWiring
