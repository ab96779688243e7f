#include "internal/app/shell_navigation.h"

#include "core/presentation/app/app_providers.h"
#include "core/presentation/navigation/navigation_bloc.h"

NavigationBloc *ShellNavigation::navigation()
{
    AppProviders *providers = AppProviders::current();
    return providers && providers->exists<NavigationBloc>() ? providers->read<NavigationBloc>() : nullptr;
}

AppRouter *ShellNavigation::router()
{
    NavigationBloc *navigation = ShellNavigation::navigation();
    return navigation ? navigation->router() : nullptr;
}
