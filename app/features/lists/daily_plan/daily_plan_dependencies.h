#pragma once

#include "core/common/required.h"
#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QPointer>

#include <functional>

class AppBloc;
class DataChangeNotifier;
class DayMarkerReads;
class DeviceSettings;
class EventRepository;
class KeptDayOccurrences;
class NavigationBloc;
class ProjectRepository;
class RouteVisibilityService;
class SortingRepository;
class TaskRepository;

// What the daily plan reads from; the shell builds it from the program's services.
struct DailyPlanDependencies
{
    Required<TaskRepository> tasks;
    Required<ProjectRepository> projects;
    Required<EventRepository> events;
    Required<SortingRepository> sortings;
    Required<DayMarkerReads> markers;
    // What the recurrence engine made of the program's last days, for its next reads of them.
    Required<KeptDayOccurrences> occurrences;
    // The program's hub of data changes: the plan follows what it announces.
    Required<DataChangeNotifier> changes;
    // What the rows of the day are built from.
    ListRowDependencies rows;
    // The date patterns of the day's title.
    Required<const DeviceSettings> deviceSettings;
    // Tells the list whether its page is the one shown; without it the list always counts as shown.
    QPointer<RouteVisibilityService> routeVisibility;
    // The window's objects below are made after the services, so they are asked for when they are
    // needed; a day shown on its own (in a test) has none of them.
    // The application's navigation state (the date shown, whether the calendar shows); without it
    // the screen keeps its own date and shows the calendar.
    std::function<NavigationBloc *()> navigation;
    // The application's state holder: whether the first task still shows the double-click hint.
    std::function<AppBloc *()> appBloc;

    NavigationBloc *currentNavigation() const { return navigation ? navigation() : nullptr; }
    AppBloc *currentAppBloc() const { return appBloc ? appBloc() : nullptr; }
};
