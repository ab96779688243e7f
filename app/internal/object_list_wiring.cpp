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
#include "core/domain/util/data_change_notifier.h"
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
        .tasks = locate<TaskRepository>(),
        .projects = locate<ProjectRepository>(),
        .contexts = locate<ContextRepository>(),
        .folders = locate<FolderRepository>(),
        .events = locate<EventRepository>(),
        .resources = locate<ResourceRepository>(),
        .reminders = locate<ReminderRepository>(),
        .checklists = locate<ChecklistRepository>(),
        .sortings = locate<SortingRepository>(),
        .files = locate<FileStorage>(),
        .settings = locate<AppSettings>(),
        .deviceSettings = locate<DeviceSettings>(),
    };
}

std::shared_ptr<ListOrderSaver> ObjectListWiring::orderSaver()
{
    return ListOrderSaver::overRepository(locate<SortingRepository>(),
                                          ServerClock(locate<ServerTimeDiffSource>()),
                                          locate<DataChangeNotifier>());
}

ObjectListDependencies ObjectListWiring::dependencies()
{
    return {
        .tasks = locate<TaskRepository>(),
        .projects = locate<ProjectRepository>(),
        .folders = locate<FolderRepository>(),
        .contexts = locate<ContextRepository>(),
        .sortings = locate<SortingRepository>(),
        .settings = locate<AppSettings>(),
        .changes = locate<DataChangeNotifier>(),
        .rows = rows(),
        .orderSaver = orderSaver(),
        .navigation = ShellNavigation::navigation(),
        .routeVisibility = ShellNavigation::routeVisibility(),
        .appBloc = runningAppBloc(),
    };
}
