#pragma once

#include "features/task_view/presentation/task_view_screen_dependencies.h"
#include "internal/service_locator.h"

#include <functional>
#include <memory>

class FeatureContext;

// The task card's services from the program's services, and the card behind every "open the task"
// of the lists, the daily plan, the viewer's task chips, the timeline and the timer panel.
namespace TaskViewWiring {

// What every task card of a program is built over, made once when the program installs it.
struct Dependencies
{
    // Without the transfers, which belong to the running application.
    TaskViewScreenDependencies card;
    // Read as each card opens; null when the application follows no transfers.
    std::function<CloudTransferSource *()> transfers;
};

// The card's services over `locator`, its dates section opening `pickers`.
Dependencies dependencies(std::shared_ptr<DateTimePickers> pickers, ServiceLocator &locator);
// Makes the card what rows open.
void install(FeatureContext &context, const Dependencies &dependencies);

} // namespace TaskViewWiring
