#pragma once

#include "features/lists/daily_plan/daily_plan_dependencies.h"
#include "internal/service_locator.h"

// The daily plan's dependencies from the program's services.
namespace DailyPlanWiring {
DailyPlanDependencies dependencies(ServiceLocator &locator = ServiceLocator::instance());
} // namespace DailyPlanWiring
