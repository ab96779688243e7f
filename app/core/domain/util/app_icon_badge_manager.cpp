#include "core/domain/util/app_icon_badge_manager.h"

#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/get_daily_plan_count_use_case.h"

AppIconBadgeManager::AppIconBadgeManager(std::function<std::shared_ptr<AppSettings>()> appSettings,
                                         CountDailyPlan countDailyPlan, SetBadge setBadge)
    : m_appSettings(std::move(appSettings))
    , m_countDailyPlan(std::move(countDailyPlan))
    , m_setBadge(std::move(setBadge))
{ }

QCoro::Task<> AppIconBadgeManager::updateIconBadge()
{
    const std::shared_ptr<AppSettings> settings = m_appSettings();
    int count = 0;
    if (co_await settings->value(AppSettingKeys::appIconBadgeEnabled)) {
        const std::optional<DailyPlanCountResult> result = co_await m_countDailyPlan();
        count = result ? result->total() : 0;
    }
    if (m_setBadge)
        co_await m_setBadge(count);
    m_badgeCount = count;
}
