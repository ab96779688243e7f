/*
 * Gathers the repositories, settings and storage that list screens and their row builder read. The
 * full set nests the row set and an order saver, each built from the same locator, so a list and
 * its rows work on services from one place. Services are resolved while the set is built; the
 * navigation and app blocs are resolved later, each time their callbacks run.
 */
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
#include "internal/app/program_application.h"
#include "internal/service_locator.h"

// Designated initializers must keep the declaration order of ListRowDependencies, so a new service
// is added at the matching place in both.
ListRowDependencies ObjectListWiring::rows(ServiceLocator &locator)
{
    return {
        .tasks = locator.get<TaskRepository>(),
        .projects = locator.get<ProjectRepository>(),
        .contexts = locator.get<ContextRepository>(),
        .folders = locator.get<FolderRepository>(),
        .events = locator.get<EventRepository>(),
        .resources = locator.get<ResourceRepository>(),
        .reminders = locator.get<ReminderRepository>(),
        .checklists = locator.get<ChecklistRepository>(),
        .sortings = locator.get<SortingRepository>(),
        .files = locator.get<FileStorage>(),
        .settings = locator.get<AppSettings>(),
        .deviceSettings = locator.get<DeviceSettings>(),
    };
}

// Combines the sorting repository with a clock built over the server time difference and with the
// change notifier. The side-bar trees take their saver from here too, so a change to how an order
// is stored reaches them as well as the lists.
std::shared_ptr<ListOrderSaver> ObjectListWiring::orderSaver(ServiceLocator &locator)
{
    return ListOrderSaver::overRepository(locator.get<SortingRepository>(),
                                          ServerClock(locator.get<ServerTimeDiffSource>()),
                                          locator.get<DataChangeNotifier>());
}

ObjectListDependencies ObjectListWiring::dependencies(ServiceLocator &locator)
{
    // The route visibility service is handed over as a raw pointer, unlike its neighbours, so it
    // stays valid only while another owner keeps that service alive. The two callbacks at the end
    // capture the application when this set is built, but ask it for the bloc at each call, so
    // they can return null and callers have to check.
    return {
        .tasks = locator.get<TaskRepository>(),
        .projects = locator.get<ProjectRepository>(),
        .folders = locator.get<FolderRepository>(),
        .contexts = locator.get<ContextRepository>(),
        .sortings = locator.get<SortingRepository>(),
        .settings = locator.get<AppSettings>(),
        .changes = locator.get<DataChangeNotifier>(),
        .rows = rows(locator),
        .orderSaver = orderSaver(locator),
        .routeVisibility = locator.get<RouteVisibilityService>().get(),
        .navigation = [shown = ProgramApplication::of(locator)] { return shown->navigation(); },
        .appBloc = [shown = ProgramApplication::of(locator)] { return shown->appBloc(); },
    };
}
