/*
 * Gives callers the registered dialog environment, or null so they can manage without one.
 */
#include "core/presentation/widgets/dialog_environment.h"

#include "core/common/service_locator.h"

DialogEnvironment *DialogEnvironment::current()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (!locator.isRegistered<DialogEnvironment>())
        return nullptr;
    return locator.get<DialogEnvironment>().get();
}
