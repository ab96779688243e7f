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

// The time tracker's entry: its route "/time_tracker". `dependencies` is asked for each new screen.
void installTimeTracker(FeatureContext &context, std::function<TimeTrackerScreenDependencies()> dependencies);
