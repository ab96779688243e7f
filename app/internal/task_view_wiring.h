#pragma once

#include "features/task_view/presentation/task_view_screen_dependencies.h"

#include <memory>

class FeatureContext;

// The task card's services from the registrations, and the card behind every "open the task"
// of the lists, the daily plan, the viewer's task chips, the timeline and the timer panel.
namespace TaskViewWiring {
std::shared_ptr<const TaskViewScreenDependencies> services();
// Makes the card what rows open; the context's date-time picker entries are what its dates
// section opens.
void install(FeatureContext &context);
} // namespace TaskViewWiring
