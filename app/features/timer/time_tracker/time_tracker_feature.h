#pragma once

#include "features/shared/timer/timer_navigation.h"

#include <QtCore/QPointer>

#include <functional>

class ActiveTimingBloc;
class FeatureContext;
class TimeTrackerBloc;

// What a new time tracker screen is handed by the shell.
struct TimeTrackerScreenDependencies
{
    QPointer<TimeTrackerBloc> bloc;
    QPointer<ActiveTimingBloc> activeTiming;
    TimerNavigation navigation;
};

// What the time tracker is handed at install. Its state holders belong to the window and are made
// with it, so each new screen asks for them.
struct TimeTrackerDependencies
{
    TimerNavigation navigation;
    // The window's tracker and running-timing holders; null without them (no database, a screen
    // shown on its own).
    std::function<TimeTrackerBloc *()> tracker;
    std::function<ActiveTimingBloc *()> activeTiming;

    // What a new screen is handed now.
    TimeTrackerScreenDependencies screen() const;
};

// The time tracker's entry: its route "/time_tracker".
void installTimeTracker(FeatureContext &context, const TimeTrackerDependencies &dependencies);
