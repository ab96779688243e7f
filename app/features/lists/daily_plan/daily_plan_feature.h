#pragma once

#include "features/lists/daily_plan/daily_plan_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The daily plan's entry: its route "/daily_plan". `dependencies` and `actions` are asked for each
// new screen (`actions` makes its row actions).
void installDailyPlan(FeatureContext &context, std::function<DailyPlanDependencies()> dependencies,
                      std::function<std::shared_ptr<ListObjectActions>()> actions = {});
