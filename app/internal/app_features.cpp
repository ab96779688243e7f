#include "internal/app_features.h"

#include "core/common/service_locator.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/app_router.h"
#include "features/lists/daily_plan/daily_plan_feature.h"
#include "features/onboarding/onboarding_feature.h"
#include "features/team_work/team_work_manager.h"
#include "features/telegram_bot/telegram_bot_manager.h"

namespace {

QCoro::Task<> recordAnnouncementTimes()
{
    ServiceLocator &services = ServiceLocator::instance();
    if (services.isRegistered<TelegramBotManager>())
        co_await services.get<TelegramBotManager>()->recordTimeIfEmpty();
    if (services.isRegistered<TeamWorkManager>())
        co_await services.get<TeamWorkManager>()->recordTimeIfEmpty();
}

OnboardingServices onboardingServices()
{
    OnboardingServices services;
    services.sendCompletionEvent = [](QList<int> options) {
        ServiceLocator &locator = ServiceLocator::instance();
        if (locator.isRegistered<AnalyticsManager>())
            AppErrorZone::runDetached(
                locator.get<AnalyticsManager>()->sendOnboardingCompletionEvent(options));
    };
    services.recordAnnouncementTimes = recordAnnouncementTimes;
    services.storeOnboardingDone = []() -> QCoro::Task<bool> {
        return locate<AppSettings>()->setNeedsShowOnboarding(false);
    };
    services.notifySettingsChanged = [] {
        if (AppProviders *providers = AppProviders::current())
            if (AppBloc *bloc = providers->read<AppBloc>())
                bloc->add(AppEvent::settingsChanged());
    };
    services.goLocation = [](QString location) {
        if (AppRouter *router = AppRouter::current())
            router->go(std::move(location));
    };
    return services;
}

} // namespace

void AppFeatures::install(FeatureContext &context)
{
    installDailyPlan(context);
    installOnboarding(context, onboardingServices);
}
