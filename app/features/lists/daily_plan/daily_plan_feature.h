#pragma once

#include "features/lists/daily_plan/daily_plan_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The daily plan's entry: its route "/daily_plan". Its screens read `dependencies` and act on
// their rows with `actions`.
void installDailyPlan(FeatureContext &context, const DailyPlanDependencies &dependencies,
                      const std::shared_ptr<ListObjectActions> &actions = {});
