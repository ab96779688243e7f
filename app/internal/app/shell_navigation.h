#pragma once

class RouteVisibilityService;

// The navigation services of the program for the shell's wirings that act outside any widget.
// The navigation of a program's application is asked of its ProgramApplication; widgets below the
// shell find theirs in their environment (WidgetEnvironment), which the application carries.
namespace ShellNavigation {
// The registered service that tells the list pages whether they are shown; none without one.
RouteVisibilityService *routeVisibility();
} // namespace ShellNavigation
