#include "internal/object_list_wiring.h"

#include "core/common/device_settings.h"
#include "core/common/server_time_diff_source.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "features/lists/common/list_order_saver.h"
#include "internal/app/running_providers.h"
#include "internal/app/shell_navigation.h"
#include "internal/service_locator.h"

namespace {

template<typename T> std::shared_ptr<T> registered()
{
    ServiceLocator &services = ServiceLocator::instance();
    return services.isRegistered<T>() ? services.get<T>() : nullptr;
}

// The running application's state holder; none before the application is made (a test's screen).
AppBloc *runningAppBloc()
{
    AppProviders *providers = runningProviders();
    return providers ? providers->read<AppBloc>() : nullptr;
}

} // namespace

ListRowDependencies ObjectListWiring::rows()
{
    return {
        .tasks = registered<TaskRepository>(),
        .projects = registered<ProjectRepository>(),
        .contexts = registered<ContextRepository>(),
        .folders = registered<FolderRepository>(),
        .events = registered<EventRepository>(),
        .resources = registered<ResourceRepository>(),
        .reminders = registered<ReminderRepository>(),
        .checklists = registered<ChecklistRepository>(),
        .sortings = registered<SortingRepository>(),
        .files = registered<FileStorage>(),
        .settings = registered<AppSettings>(),
        .deviceSettings = registered<DeviceSettings>(),
    };
}

std::shared_ptr<ListOrderSaver> ObjectListWiring::orderSaver()
{
    if (std::shared_ptr<ListOrderSaver> saver = registered<ListOrderSaver>())
        return saver;
    std::shared_ptr<SortingRepository> sortings = registered<SortingRepository>();
    std::shared_ptr<ServerTimeDiffSource> timeDiff = registered<ServerTimeDiffSource>();
    if (!sortings || !timeDiff)
        return nullptr;
    return ListOrderSaver::overRepository(std::move(sortings), ServerClock(std::move(timeDiff)));
}

ObjectListDependencies ObjectListWiring::dependencies()
{
    return {
        .tasks = registered<TaskRepository>(),
        .projects = registered<ProjectRepository>(),
        .folders = registered<FolderRepository>(),
        .contexts = registered<ContextRepository>(),
        .sortings = registered<SortingRepository>(),
        .settings = registered<AppSettings>(),
        .rows = rows(),
        .orderSaver = orderSaver(),
        .navigation = ShellNavigation::navigation(),
        .routeVisibility = ShellNavigation::routeVisibility(),
        .appBloc = runningAppBloc(),
    };
}
