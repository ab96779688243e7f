/*
 * Registers the time tracker's route and builds its screen. The route keeps a copy of the
 * dependencies and asks them for the state holders on each build, so a new screen gets the holders
 * as they are then. Without a tracker holder it shows a placeholder.
 */
#include "features/timer/time_tracker/time_tracker_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/placeholder_screen.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/timer/time_tracker/time_tracker_bloc.h"
#include "features/timer/time_tracker/time_tracker_screen.h"

TimeTrackerScreenDependencies TimeTrackerDependencies::screen() const
{
    return { tracker ? tracker() : nullptr, activeTiming ? activeTiming() : nullptr, navigation };
}

void installTimeTracker(FeatureContext &context, const TimeTrackerDependencies &dependencies)
{
    context.routes().add(
        RoutePaths::timeTracker,
        [dependencies, pickers = context.dateTimePickers()](const RouteMatch &match) -> QWidget * {
            TimeTrackerScreenDependencies deps = dependencies.screen();
            if (!deps.bloc) // no database behind the application
                return new PlaceholderScreen(match.route->routePath().name(), match.location,
                                             match.branchIndex == 0);
            // The context's pickers are used when the navigation carries none. Only this build's
            // copy is filled in, so the installed dependencies stay as they were.
            if (!deps.navigation.pickers)
                deps.navigation.pickers = pickers;
            deps.bloc->add(TrackerInitEvent {});
            return new TimeTrackerScreen(deps.bloc, std::move(deps.navigation), deps.activeTiming);
        });
}
