/*
 * Puts together the services that the time tracking holders run on and ties the holder of the
 * running timing to the desktop frame. `servicesFromLocator` fills one bundle, with `addReads`
 * supplying the batched reads, and `attach` copies that bundle into the factories of both holders.
 * Navigation goes the other way: widgets call its closures, which reach the shell when they are
 * invoked. The services have to be registered in the locator before `attach` runs, because the
 * bundle is collected there at once.
 */
#include "internal/timer_wiring.h"

#include "core/common/device_settings.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/listeners/app_event_listener.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/app_screen_navigation.h"
#include "core/presentation/widgets/link_opener.h"
#include "features/lists/common/list_row_actions.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/shared/timer/live_activity_manager.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/timer/active_timing/active_timing_widget.h"
#include "features/timer/active_timing/draggable_timer_panel.h"
#include "features/timer/time_tracker/time_tracker_bloc.h"
#include "features/timer/time_tracker/time_tracker_feature.h"
#include "internal/app/application.h"
#include "internal/app/program_application.h"
#include "internal/desktop/d_scaffold.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"

namespace {

// The parameters come by value because they live on in the coroutine's frame: a caller may return,
// and its own strings go, while the command is still being awaited.
QCoro::Task<> completeObject(QString uuid, std::optional<QVObjectType> type)
{
    ToggleObjectCompletionUseCase command;
    command.uuid = std::move(uuid);
    command.type = type;
    co_await command.call(ObjectStatusWiring::commandServices());
}

// Settings that cannot say (the test environment's) leave it off.
QCoro::Task<bool> isLiveActivityEnabled(std::shared_ptr<AppSettings> settings)
{
    // The `try` spans the await too, so an error thrown while the value is being read also ends as
    // false instead of reaching the timer.
    try {
        co_return co_await settings->value(AppSettingKeys::liveTimeTrackerEnabled);
    } catch (const std::exception &) {
        co_return false;
    }
}

// Sorts one mixed answer into four lists by type: two tasks and one folder give `tasks` two
// entries, `folders` one, and leave the other two lists empty. The order of the answer is kept
// within each list. The `source` held by value keeps the data source alive until the read is done.
QCoro::Task<TimedObjects> objectsByUuids(std::shared_ptr<DataSource> source, QStringList uuids)
{
    const QList<QVObjectState> states { QVObjectState::active, QVObjectState::completed,
                                        QVObjectState::archived, QVObjectState::hidden };
    TimedObjects objects;
    for (TimedObject &object : co_await source->getTimedObjects(std::move(uuids), states)) {
        switch (object.type) {
        case QVObjectType::task:
            objects.tasks.append(std::move(object));
            break;
        case QVObjectType::project:
            objects.projects.append(std::move(object));
            break;
        case QVObjectType::folder:
            objects.folders.append(std::move(object));
            break;
        // Whatever is not a task, project or folder is filed as a context, so a further type needs
        // its own case above.
        default:
            objects.contexts.append(std::move(object));
            break;
        }
    }
    co_return objects;
}

QCoro::Task<> openList(QPointer<NavigationBloc> navigation, QVObjectType type, QString uuid)
{
    // The event flips the inspector, so it is sent only while the state says hidden; sent
    // regardless, it would close an open one. The guarded pointer covers a navigation holder that
    // has gone.
    if (navigation && !navigation->state().showObjectInspector)
        navigation->add(NBToggleShowObjectInstectorEvent {});
    // Folders and projects have their own routes, and the remaining types all take the context
    // route.
    const RoutePath &path = type == QVObjectType::folder ? RoutePaths::folder
        : type == QVObjectType::project                  ? RoutePaths::project
                                                         : RoutePaths::context;
    co_await BuildContextExt::goBranchAndPushUnique(navigation.data(), path.locationWith({ uuid }));
}

} // namespace

// The closures share ownership of `shown` and ask it for its navigation holder at each call, so
// the result does not depend on that holder existing yet.
TimerNavigation TimerWiring::navigation(std::shared_ptr<const ProgramApplication> shown)
{
    TimerNavigation navigation;
    navigation.showTaskCard = [](QWidget *context, QString uuid, std::optional<QDateTime> date) {
        ListRowActions::showTaskCard(context, date, uuid);
    };
    navigation.openObjectList = [shown](QVObjectType type, QString uuid) {
        // The click handler cannot await. A QCoro task starts at once and keeps running after its
        // `Task` object is dropped, so letting `pending` go does not cancel the opening.
        auto pending = openList(shown->navigation(), type, std::move(uuid));
        Q_UNUSED(pending);
    };
    navigation.openLink = [](QWidget *context, QString link) {
        auto pending = LinkOpener::open(context, std::move(link));
        Q_UNUSED(pending);
    };
    return navigation;
}

// Both holders are reached through functions and not stored as pointers, so this bundle can be
// assembled before `attach` has provided them.
TimeTrackerDependencies TimerWiring::trackerDependencies(ServiceLocator &locator)
{
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    // The tracker's holder is made at its first read, once `attach` has provided it.
    return { .navigation = navigation(shown),
             .tracker = [shown] { return shown->read<TimeTrackerBloc>(); },
             .activeTiming = [shown] { return shown->made<ActiveTimingBloc>(); } };
}

// Sets only the batched reads and leaves the other fields of `services` alone. Each function holds
// its own shared pointer, so the source and the repository live as long as any copy of the bundle.
void TimerWiring::addReads(TimerDependencies &services, std::shared_ptr<DataSource> source,
                           std::shared_ptr<EventRepository> events)
{
    services.objectsByUuids = [source](QStringList uuids) {
        return objectsByUuids(source, std::move(uuids));
    };
    // The arguments change places here: the function takes the type first, the data source takes
    // the uuids first.
    services.uuidBreadcrumbs = [source](QVObjectType type, QStringList uuids) {
        return source->getParentBreadcrumbList(std::move(uuids), type, QStringLiteral("uuid"));
    };
    // Without a repository `occurrenceEvents` stays as it came in; setting it would capture a null
    // pointer that the first call dereferences.
    if (events)
        services.occurrenceEvents = [events](QStringList uuids, QDateTime first, QDateTime last) {
            return events->getEventsByObjectsBetween(std::move(uuids), std::move(first), std::move(last));
        };
}

TimerDependencies TimerWiring::servicesFromLocator(ServiceLocator &locator)
{
    const std::shared_ptr<DataSource> source = locator.get<DataSource>();
    TimerDependencies services {
        .timings = locator.get<TimingRepository>(),
        .changes = locator.get<DataChangeNotifier>(),
        .objectByType = [source](QVObjectType type,
                                 QString uuid) { return source->getObjectByType(type, std::move(uuid)); },
        .routeVisibility = locator.get<RouteVisibilityService>().get(),
        .deviceSettings = locator.get<DeviceSettings>(),
    };
    addReads(services, source, locator.get<EventRepository>());
    services.completeObject = [](QString uuid, std::optional<QVObjectType> type) {
        return completeObject(std::move(uuid), type);
    };
    // Analytics is looked up at each event and not captured like the settings below. The sending
    // is not awaited, so starting or stopping a timing does not wait for it.
    services.sendUsageEvent = [](bool started) {
        const std::shared_ptr<AnalyticsManager> analytics = locate<AnalyticsManager>();
        auto sending =
            started ? analytics->sendTimeTrackerStartedEvent() : analytics->sendTimeTrackerStoppedEvent();
        Q_UNUSED(sending);
    };
    services.isLiveActivityEnabled = [settings = locator.get<AppSettings>()] {
        return isLiveActivityEnabled(settings);
    };
    services.liveActivity = locator.get<LiveActivityManager>();
    // Like `routeVisibility`, the ticker goes in as a bare pointer that does not keep it alive.
    // Another owner has to hold both for as long as the bundle is used.
    services.ticker = locator.get<TimerTicker>().get();
    return services;
}

ActiveTimingBloc *TimerWiring::attach(Application &application)
{
    const TimerDependencies services = servicesFromLocator();
    // Providing only registers the factory, so it must precede the read below, which makes the
    // holder; the frame's closures need that pointer.
    application.providers().provide<ActiveTimingBloc>(
        [services](AppProviders &providers) { return new ActiveTimingBloc(services, &providers); });
    ActiveTimingBloc *bloc = application.providers().read<ActiveTimingBloc>();
    // The tracker's holder is made when its screen first asks for it.
    application.providers().provide<TimeTrackerBloc>(
        [services](AppProviders &providers) { return new TimeTrackerBloc(services, &providers); });
    DScaffold *scaffold = application.scaffold();
    // The factory keeps the bare `bloc`, so the holder must exist for as long as the frame may ask
    // for a panel.
    scaffold->setActiveTimingFactory(
        [bloc, timerNavigation = navigation(ProgramApplication::of(ServiceLocator::instance()))](
            QWidget *area) -> QWidget * { return ActiveTimingWidget::create(bloc, timerNavigation, area); });
    bloc->listen(scaffold, [scaffold](const ActiveTimingState &state) {
        scaffold->setTimingActive(state.isTimingActive);
    });
    // Guarded, because the logout reaction below runs much later and the ticker may be gone by
    // then.
    QPointer<TimerTicker> ticker = services.ticker;
    new AppEventListener(
        application.providers().read<AppBloc>(), { QVAppEvent::logout },
        [bloc, ticker] {
            bloc->add(ATBRequestDataEvent {});
            if (ticker) {
                auto pending = ticker->update();
                Q_UNUSED(pending);
            }
        },
        bloc);
    // Only the Qt lifecycle has a window to watch. For another implementation, or none, the cast
    // gives null and the step is skipped.
    if (ticker)
        if (auto *lifecycle = qobject_cast<QtAppLifecycle *>(ticker->lifecycle()))
            lifecycle->watch(application.window());
    return bloc;
}
