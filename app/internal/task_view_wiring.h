#pragma once

#include "features/task_view/presentation/task_view_screen_dependencies.h"

#include <memory>

// The task card's services from the registrations, and the card behind every "open the task"
// of the lists, the daily plan, the viewer's task chips, the timeline and the timer panel.
namespace TaskViewWiring {
std::shared_ptr<const TaskViewScreenDependencies> services();
// `pickers` are the date-time picker's entries that the dates section opens.
void install(std::shared_ptr<DateTimePickers> pickers);
} // namespace TaskViewWiring
