/*
 * Gathers the daily plan's dependencies from the service locator into one struct. The services are
 * fetched while the struct is built, so they have to be registered before the call; navigation and
 * app bloc are asked of the application at the time of use.
 */
#include "internal/daily_plan_wiring.h"

#include "core/common/device_settings.h"
#include "core/data/datasource/data_source.h"
#include "core/data/datasource/data_source_day_marker_reads.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "features/lists/daily_plan/kept_day_occurrences.h"
#include "internal/app/program_application.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

DailyPlanDependencies DailyPlanWiring::dependencies(ServiceLocator &locator)
{
    // A fresh object shares no kept series with another plan; callers that need the same one use
    // the overload below.
    return dependencies(std::make_shared<KeptDayOccurrences>(), locator);
}

DailyPlanDependencies DailyPlanWiring::dependencies(std::shared_ptr<KeptDayOccurrences> occurrences,
                                                    ServiceLocator &locator)
{
    // The route visibility service goes in as a raw pointer that does not keep it alive, so it
    // must outlive the users of this struct. The two closures hold the application and ask it
    // again at each call.
    return {
        .tasks = locator.get<TaskRepository>(),
        .projects = locator.get<ProjectRepository>(),
        .events = locator.get<EventRepository>(),
        .sortings = locator.get<SortingRepository>(),
        .markers = std::make_shared<DataSourceDayMarkerReads>(locator.get<DataSource>()),
        .occurrences = std::move(occurrences),
        .changes = locator.get<DataChangeNotifier>(),
        .rows = ObjectListWiring::rows(locator),
        .deviceSettings = locator.get<DeviceSettings>(),
        .routeVisibility = locator.get<RouteVisibilityService>().get(),
        .navigation = [shown = ProgramApplication::of(locator)] { return shown->navigation(); },
        .appBloc = [shown = ProgramApplication::of(locator)] { return shown->appBloc(); },
    };
}
