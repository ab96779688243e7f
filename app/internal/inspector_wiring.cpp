/*
 * Supplies the inspector bar with its data services, its user actions and a pane for the selected
 * object. dependencies() gathers these once from the locator and the feature context, and
 * install() registers a builder that uses them for each pane it creates. The builder takes the
 * selection from the current navigation location, creates a bloc and a view for it, and then
 * requests the data. Actions that need the router or navigation look them up when used, and
 * coroutine work started from plain callbacks runs detached in the error zone.
 */
#include "internal/inspector_wiring.h"

#include "core/common/device_settings.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/inspector_view/domain/inspector_dependencies.h"
#include "features/inspector_view/presentation/bloc/inspector_view_bloc.h"
#include "features/inspector_view/presentation/inspector_view.h"
#include "features/inspector_view/presentation/inspector_view_dependencies.h"
#include "features/lists/common/desktop_date.h"
#include "features/shared/timer/timer_navigation.h"
#include "features/timer/timings_view_screen.h"
#include "internal/app/program_application.h"
#include "internal/menus/popup_menu_helper.h"
#include "internal/object_status_wiring.h"
#include "internal/program_clipboard.h"
#include "internal/service_locator.h"
#include "internal/timer_wiring.h"

namespace {

InspectorType inspectorTypeOf(DInspectorBarType type)
{
    switch (type) {
    case DInspectorBarType::folder:
        return InspectorType::folder;
    case DInspectorBarType::project:
        return InspectorType::project;
    // Every bar type other than folder and project is treated as a context, including types added
    // later.
    default:
        return InspectorType::context;
    }
}

// The menus and the uuid are taken by value, so they stay in the coroutine's frame while a
// deletion is suspended. The widget is a plain pointer and is not kept alive by this. Types other
// than folder, project and context end without doing anything.
QCoro::Task<> deleteObject(std::shared_ptr<const PopupMenuHelper> menus, QWidget *context, QVObjectType type,
                           QString uuid)
{
    switch (type) {
    case QVObjectType::folder:
        co_await menus->deleteFolder(context, std::move(uuid));
        break;
    case QVObjectType::project:
        co_await menus->deleteProject(context, std::move(uuid));
        break;
    case QVObjectType::context:
        co_await menus->deleteContext(context, std::move(uuid));
        break;
    default:
        break;
    }
}

} // namespace

InspectorDependencies InspectorWiring::services(ServiceLocator &locator)
{
    return InspectorDependencies {
        .projects = locator.get<ProjectRepository>(),
        .folders = locator.get<FolderRepository>(),
        .contexts = locator.get<ContextRepository>(),
        .tasks = locator.get<TaskRepository>(),
        .timings = locator.get<TimingRepository>(),
        .settings = locator.get<AppSettings>(),
        .deviceSettings = locator.get<DeviceSettings>(),
        .commands = ObjectStatusWiring::commandServices(locator),
        .uuidBreadcrumbs =
            [source = locator.get<DataSource>()](QVObjectType type, QStringList uuids) {
                // The callback shares ownership of the data source, so it remains usable after the
                // locator reference has gone out of scope.
                return source->getParentBreadcrumbList(std::move(uuids), type, QStringLiteral("uuid"));
            },
    };
}

InspectorViewDependencies InspectorWiring::viewServices(std::shared_ptr<const DatesRowContext> datesRow,
                                                        ServiceLocator &locator)
{
    // Fetched once and used twice, so the pane's timer and the timings view opened from it work
    // with the same services.
    const TimerDependencies timer = TimerWiring::servicesFromLocator(locator);
    InspectorViewDependencies services {
        .commands = ObjectStatusWiring::commandServices(locator),
        .timer = timer,
        .datesRow = datesRow,
    };
    // One helper is shared by the edit and delete callbacks, and each keeps it alive by its own
    // reference.
    const std::shared_ptr<const PopupMenuHelper> menus = PopupMenuHelper::ofProgram(locator);
    services.editObject = [menus](QWidget *context, QVObjectType type, QString uuid) {
        menus->editObject(context, type, uuid);
    };
    services.deleteObject = [menus](QWidget *context, QVObjectType type, QString uuid) {
        // The callback returns nothing and cannot await, so the deletion is started detached and
        // the call returns before it has finished.
        AppErrorZone::runDetached(deleteObject(menus, context, type, std::move(uuid)));
    };
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    TimerNavigation timerNavigation = TimerWiring::navigation(shown);
    // Gives the timings view the same date and time pickers as the dates row. This dereferences
    // datesRow, so the caller must not pass null.
    timerNavigation.pickers = services.datesRow->pickers;
    services.openTimings = [timer, timerNavigation](QWidget *context, ObjectInfo info, bool isActive,
                                                    std::function<void()> onClosed) {
        navigateToTimingsView(context, timer, timerNavigation, isActive, info, std::move(onClosed));
    };
    services.pushLocation = [shown](QString location) {
        // The router is looked up at the time of the click; without one the request is dropped.
        if (AppRouter *router = shown->router())
            AppErrorZone::runDetached([](QPointer<AppRouter> r, QString at) -> QCoro::Task<> {
                // The router and location are parameters and not captures because the lambda is a
                // temporary that ends with this statement, while parameters are kept in the
                // coroutine's frame. The guarded pointer covers a router destroyed before this
                // point is reached.
                if (r)
                    co_await r->push(at);
            }(router, std::move(location)));
    };
    services.copyToClipboard = [clipboard = locator.get<ProgramClipboard>()](QString uuid,
                                                                             QVObjectType type) {
        clipboard->copy(std::move(uuid), type);
    };
    return services;
}

InspectorWiring::Dependencies InspectorWiring::dependencies(FeatureContext &context, ServiceLocator &locator)
{
    // Filled in while still mutable, then handed to viewServices() as a pointer to const, so the
    // pickers must be set before that call.
    auto datesRow = std::make_shared<DatesRowContext>();
    datesRow->pickers = context.dateTimePickers();
    // The command services and settings are fetched now and captured; each later call just packs
    // them into a new structure.
    datesRow->services = [commands = ObjectStatusWiring::commandServices(locator),
                          settings = locator.get<AppSettings>()] {
        return DatesRowDependencies { commands, settings };
    };
    // Navigation is passed as a function, because it may not exist yet when the dependencies are
    // collected.
    return { services(locator), viewServices(std::move(datesRow), locator),
             [shown = ProgramApplication::of(locator)] { return shown->navigation(); } };
}

void InspectorWiring::install(FeatureContext &context, const Dependencies &dependencies)
{
    // The builder captures its own copy of the dependencies, so the caller's object may end before
    // a bar asks for its content.
    context.setInspectorContent([dependencies](DInspectorBarType type, QWidget *bar) -> QWidget * {
        // Each pane needs its own copy: the current navigation is written into it and it is then
        // moved into the view, while the captured original stays intact for the next pane.
        InspectorViewDependencies view = dependencies.view;
        view.navigation = dependencies.navigation();
        // Without navigation there is no location to read, so the pane starts with no selected
        // object.
        const std::optional<QString> uuid =
            view.navigation ? InspectorView::selectionOf(view.navigation->state().location) : std::nullopt;
        auto *bloc = new InspectorViewBloc(dependencies.state, uuid, inspectorTypeOf(type));
        auto *pane = new InspectorView(bloc, std::move(view), bar);
        // The holder ends with the pane; a read still running finishes first.
        QObject::connect(pane, &QObject::destroyed, bloc, [bloc] {
            // The bloc is also the connection's context object, so Qt drops the connection if the
            // bloc is destroyed before the pane and this handler never runs on a deleted bloc.
            bloc->close();
            bloc->dispose();
        });
        // Sent last, so the pane already exists when loading is requested.
        bloc->add(IVRequestDataEvent {});
        return pane;
    });
}
