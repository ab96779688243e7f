#pragma once

#include "features/lists/daily_plan/daily_plan_dependencies.h"

// The daily plan's dependencies from the program's services.
namespace DailyPlanWiring {
DailyPlanDependencies dependencies();
} // namespace DailyPlanWiring
