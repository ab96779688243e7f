#pragma once

#include "features/lists/daily_plan/daily_plan_dependencies.h"

// The daily plan's dependencies from the registrations.
namespace DailyPlanWiring {
DailyPlanDependencies dependencies();
} // namespace DailyPlanWiring
