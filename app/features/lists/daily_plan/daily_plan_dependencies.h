#pragma once

#include "core/common/qv_exception.h"
#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class AppBloc;
class DayMarkerReads;
class DeviceSettings;
class EventRepository;
class NavigationBloc;
class ProjectRepository;
class RouteVisibilityService;
class SortingRepository;
class TaskRepository;

// What the daily plan reads from; the shell builds it from its registrations and leaves empty what
// is not registered (a screen shown on its own in a test): reads that need it then fail with
// MissingDependencyException.
struct DailyPlanDependencies
{
    std::shared_ptr<TaskRepository> tasks;
    std::shared_ptr<ProjectRepository> projects;
    std::shared_ptr<EventRepository> events;
    std::shared_ptr<SortingRepository> sortings;
    std::shared_ptr<DayMarkerReads> markers;
    // What the rows of the day are built from.
    ListRowDependencies rows;
    // The date patterns of the day's title.
    std::shared_ptr<const DeviceSettings> deviceSettings;
    // The application's navigation state (the date shown, whether the calendar shows); without it
    // the screen keeps its own date and shows the calendar.
    QPointer<NavigationBloc> navigation;
    // Tells the list whether its page is the one shown; without it the list always counts as shown.
    QPointer<RouteVisibilityService> routeVisibility;
    // The application's state holder: whether the first task still shows the double-click hint.
    QPointer<AppBloc> appBloc;
};

class MissingDependencyException : public QVException
{
public:
    using QVException::QVException;
};
