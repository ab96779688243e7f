#pragma once

class AppRouter;
class NavigationBloc;
class RouteVisibilityService;

// The navigation of the running application, for the shell's wirings that act outside any widget
// (menus, deep links, timers, services). Widgets below the shell find theirs in their environment
// (WidgetEnvironment), which the application carries.
namespace ShellNavigation {
// The app-wide navigation state holder once the application has made it; none before.
NavigationBloc *navigation();
// The router that holder follows; none without one.
AppRouter *router();
// The registered service that tells the list pages whether they are shown; none without one.
RouteVisibilityService *routeVisibility();
} // namespace ShellNavigation
