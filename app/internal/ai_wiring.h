#pragma once

#include "features/ai/ai_services.h"

// The assistant's services from the registrations, the router and the file import.
namespace AiWiring {
AiServices services();
} // namespace AiWiring
