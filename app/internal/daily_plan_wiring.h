#pragma once

#include "features/lists/daily_plan/daily_plan_dependencies.h"
#include "internal/service_locator.h"

#include <memory>

// The daily plan's dependencies from the program's services.
namespace DailyPlanWiring {
// With what a day keeps of its series made anew: a program builds its daily plan's once.
DailyPlanDependencies dependencies(ServiceLocator &locator = ServiceLocator::instance());
// With the day's kept series `occurrences`, shared by whatever reads the program's days.
DailyPlanDependencies dependencies(std::shared_ptr<KeptDayOccurrences> occurrences,
                                   ServiceLocator &locator = ServiceLocator::instance());
} // namespace DailyPlanWiring
