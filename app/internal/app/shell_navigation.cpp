/*
 * Hands out the registered service as a plain pointer; callers don't own it.
 */
#include "internal/app/shell_navigation.h"

#include "core/presentation/navigation/route_visibility_service.h"
#include "internal/service_locator.h"

RouteVisibilityService *ShellNavigation::routeVisibility()
{
    return locate<RouteVisibilityService>().get();
}
