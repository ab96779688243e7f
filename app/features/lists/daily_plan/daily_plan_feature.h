#pragma once

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The daily plan's entry: its route "/daily_plan". `actions` makes the row actions of each new
// screen.
void installDailyPlan(FeatureContext &context,
                      std::function<std::shared_ptr<ListObjectActions>()> actions = {});
