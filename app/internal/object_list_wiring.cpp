#include "internal/object_list_wiring.h"

#include "core/common/service_locator.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "internal/app/shell_navigation.h"

namespace {

template<typename T> std::shared_ptr<T> registered()
{
    ServiceLocator &services = ServiceLocator::instance();
    return services.isRegistered<T>() ? services.get<T>() : nullptr;
}

} // namespace

ObjectListDependencies ObjectListWiring::dependencies()
{
    return {
        .tasks = registered<TaskRepository>(),
        .projects = registered<ProjectRepository>(),
        .folders = registered<FolderRepository>(),
        .contexts = registered<ContextRepository>(),
        .sortings = registered<SortingRepository>(),
        .settings = registered<AppSettings>(),
        .navigation = ShellNavigation::navigation(),
        .routeVisibility = ShellNavigation::routeVisibility(),
    };
}
