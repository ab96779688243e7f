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
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "internal/app/running_providers.h"
#include "internal/app/shell_navigation.h"
#include "internal/service_locator.h"

ListRowDependencies ObjectListWiring::rows()
{
    return {
        .tasks = locateIfRegistered<TaskRepository>(),
        .projects = locateIfRegistered<ProjectRepository>(),
        .contexts = locateIfRegistered<ContextRepository>(),
        .folders = locateIfRegistered<FolderRepository>(),
        .events = locateIfRegistered<EventRepository>(),
        .resources = locateIfRegistered<ResourceRepository>(),
        .reminders = locateIfRegistered<ReminderRepository>(),
        .checklists = locateIfRegistered<ChecklistRepository>(),
        .sortings = locateIfRegistered<SortingRepository>(),
        .files = locateIfRegistered<FileStorage>(),
        .settings = locateIfRegistered<AppSettings>(),
        .deviceSettings = locateIfRegistered<DeviceSettings>(),
    };
}

std::shared_ptr<ListOrderSaver> ObjectListWiring::orderSaver()
{
    if (std::shared_ptr<ListOrderSaver> saver = locateIfRegistered<ListOrderSaver>())
        return saver;
    std::shared_ptr<SortingRepository> sortings = locateIfRegistered<SortingRepository>();
    std::shared_ptr<ServerTimeDiffSource> timeDiff = locateIfRegistered<ServerTimeDiffSource>();
    if (!sortings || !timeDiff)
        return nullptr;
    return ListOrderSaver::overRepository(std::move(sortings), ServerClock(std::move(timeDiff)));
}

ObjectListDependencies ObjectListWiring::dependencies()
{
    return {
        .tasks = locateIfRegistered<TaskRepository>(),
        .projects = locateIfRegistered<ProjectRepository>(),
        .folders = locateIfRegistered<FolderRepository>(),
        .contexts = locateIfRegistered<ContextRepository>(),
        .sortings = locateIfRegistered<SortingRepository>(),
        .settings = locateIfRegistered<AppSettings>(),
        .rows = rows(),
        .orderSaver = orderSaver(),
        .navigation = ShellNavigation::navigation(),
        .routeVisibility = ShellNavigation::routeVisibility(),
        .appBloc = runningAppBloc(),
    };
}
