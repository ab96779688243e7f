#include "internal/timer_wiring.h"

#include "core/common/service_locator.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app/application.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/desktop/d_scaffold.h"
#include "core/presentation/listeners/app_event_listener.h"
#include "features/lists/common/toggle_object_completion_usecase.h"
#include "features/timer/common/active_timing_bloc.h"
#include "features/timer/common/live_activity_manager.h"
#include "features/timer/common/timer_services.h"
#include "features/timer/common/timer_ticker.h"

namespace {

template<typename T> std::shared_ptr<T> optionalService()
{
    ServiceLocator &locator = ServiceLocator::instance();
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

QCoro::Task<> completeObject(QString uuid, std::optional<QVObjectType> type)
{
    ToggleObjectCompletionUsecase command;
    command.uuid = std::move(uuid);
    command.type = type;
    co_await command.exec();
}

// Settings that cannot say (the test environment's) leave it off.
QCoro::Task<bool> isLiveActivityEnabled(std::shared_ptr<AppSettings> settings)
{
    try {
        co_return co_await settings->isLiveTimeTrackerEnabled();
    } catch (const std::exception &) {
        co_return false;
    }
}

} // namespace

TimerServices TimerWiring::servicesFromLocator()
{
    TimerServices services;
    services.timings = optionalService<TimingRepository>();
    if (std::shared_ptr<DataSource> source = optionalService<DataSource>()) {
        services.objectByType = [source](QVObjectType type, QString uuid) {
            return source->getObjectByType(type, std::move(uuid));
        };
    }
    services.completeObject = [](QString uuid, std::optional<QVObjectType> type) {
        return completeObject(std::move(uuid), type);
    };
    services.sendUsageEvent = [](bool started) {
        if (std::shared_ptr<AnalyticsManager> analytics = optionalService<AnalyticsManager>()) {
            auto sending =
                started ? analytics->sendTimeTrackerStartedEvent() : analytics->sendTimeTrackerStoppedEvent();
            Q_UNUSED(sending);
        }
    };
    if (std::shared_ptr<AppSettings> settings = optionalService<AppSettings>())
        services.isLiveActivityEnabled = [settings] { return isLiveActivityEnabled(settings); };
    services.liveActivity = optionalService<LiveActivityManager>();
    if (std::shared_ptr<TimerTicker> ticker = optionalService<TimerTicker>())
        services.ticker = ticker.get();
    return services;
}

ActiveTimingBloc *TimerWiring::attach(Application &application)
{
    TimerServices services = servicesFromLocator();
    if (!services.timings || !services.objectByType)
        return nullptr;
    application.providers().provide<ActiveTimingBloc>(
        [services](AppProviders &providers) { return new ActiveTimingBloc(services, &providers); });
    ActiveTimingBloc *bloc = application.providers().read<ActiveTimingBloc>();
    DScaffold *scaffold = application.scaffold();
    bloc->listen(scaffold, [scaffold](const ActiveTimingState &state) {
        scaffold->setTimingActive(state.isTimingActive);
    });
    QPointer<TimerTicker> ticker = services.ticker;
    new AppEventListener(
        application.providers().read<AppBloc>(), { QVAppEvent::syncFinished, QVAppEvent::logout },
        [bloc, ticker] {
            bloc->add(ATBRequestDataEvent {});
            if (ticker) {
                auto pending = ticker->update();
                Q_UNUSED(pending);
            }
        },
        bloc);
    if (ticker)
        if (auto *lifecycle = qobject_cast<QtAppLifecycle *>(ticker->lifecycle()))
            lifecycle->watch(application.window());
    return bloc;
}
