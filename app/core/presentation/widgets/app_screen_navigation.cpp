/*
 * Looks up the navigation in the service locator and returns a plain pointer, null when none is
 * registered.
 */
#include "core/presentation/widgets/app_screen_navigation.h"

#include "core/common/service_locator.h"

AppScreenNavigation *AppScreenNavigation::current()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (!locator.isRegistered<AppScreenNavigation>())
        return nullptr;
    return locator.get<AppScreenNavigation>().get();
}
