#include "internal/app/shell_navigation.h"

#include "core/presentation/app/app_providers.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "internal/app/running_providers.h"
#include "internal/service_locator.h"

NavigationBloc *ShellNavigation::navigation()
{
    AppProviders *providers = runningProviders();
    return providers && providers->exists<NavigationBloc>() ? providers->read<NavigationBloc>() : nullptr;
}

AppRouter *ShellNavigation::router()
{
    NavigationBloc *navigation = ShellNavigation::navigation();
    return navigation ? navigation->router() : nullptr;
}

RouteVisibilityService *ShellNavigation::routeVisibility()
{
    return locate<RouteVisibilityService>().get();
}
