#include "internal/daily_plan_wiring.h"

#include "core/common/device_settings.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "internal/app/running_providers.h"
#include "internal/app/shell_navigation.h"
#include "internal/data_source_day_marker_reads.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

namespace {

template<typename T> std::shared_ptr<T> registered()
{
    ServiceLocator &services = ServiceLocator::instance();
    return services.isRegistered<T>() ? services.get<T>() : nullptr;
}

AppBloc *runningAppBloc()
{
    AppProviders *providers = runningProviders();
    return providers ? providers->read<AppBloc>() : nullptr;
}

} // namespace

DailyPlanDependencies DailyPlanWiring::dependencies()
{
    const std::shared_ptr<DataSource> source = registered<DataSource>();
    return {
        .tasks = registered<TaskRepository>(),
        .projects = registered<ProjectRepository>(),
        .events = registered<EventRepository>(),
        .sortings = registered<SortingRepository>(),
        .markers = source ? std::make_shared<DataSourceDayMarkerReads>(source) : nullptr,
        .rows = ObjectListWiring::rows(),
        .deviceSettings = registered<DeviceSettings>(),
        .navigation = ShellNavigation::navigation(),
        .routeVisibility = ShellNavigation::routeVisibility(),
        .appBloc = runningAppBloc(),
    };
}
