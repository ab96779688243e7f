#include "core/data/settings/test_app_settings.h"

#include "core/domain/settings/settings_exceptions.h"

namespace {
template<typename T> QCoro::Task<T> unimplemented(const char *member)
{
    throw SettingNotImplementedException(
        QStringLiteral("The test settings do not provide %1").arg(QLatin1String(member)));
    co_return T {};
}
} // namespace

QCoro::Task<> TestAppSettings::init()
{
    co_return;
}

QString TestAppSettings::currentAppLanguageCode() const
{
    return m_currentAppLanguageCode;
}

QCoro::Task<> TestAppSettings::setCurrentAppLanguageCode(QString code)
{
    m_currentAppLanguageCode = std::move(code);
    co_return;
}

QCoro::Task<std::optional<QString>> TestAppSettings::storedLocale()
{
    return unimplemented<std::optional<QString>>("storedLocale");
}

QCoro::Task<bool> TestAppSettings::setStoredLocale(QString)
{
    return unimplemented<bool>("setStoredLocale");
}

QCoro::Task<bool> TestAppSettings::showTaskStartTimes()
{
    return unimplemented<bool>("showTaskStartTimes");
}

QCoro::Task<bool> TestAppSettings::setShowTaskStartTimes(bool)
{
    return unimplemented<bool>("setShowTaskStartTimes");
}

QCoro::Task<bool> TestAppSettings::showTaskEndTimes()
{
    return unimplemented<bool>("showTaskEndTimes");
}

QCoro::Task<bool> TestAppSettings::setShowTaskEndTimes(bool)
{
    return unimplemented<bool>("setShowTaskEndTimes");
}

QCoro::Task<bool> TestAppSettings::showProjectInDailyPlan()
{
    return unimplemented<bool>("showProjectInDailyPlan");
}

QCoro::Task<bool> TestAppSettings::setShowProjectInDailyPlan(bool)
{
    return unimplemented<bool>("setShowProjectInDailyPlan");
}

QCoro::Task<bool> TestAppSettings::showCompletedTasks()
{
    return unimplemented<bool>("showCompletedTasks");
}

QCoro::Task<bool> TestAppSettings::setShowCompletedTasks(bool)
{
    return unimplemented<bool>("setShowCompletedTasks");
}

QCoro::Task<bool> TestAppSettings::showCompletedProjects()
{
    return unimplemented<bool>("showCompletedProjects");
}

QCoro::Task<bool> TestAppSettings::setShowCompletedProjects(bool)
{
    return unimplemented<bool>("setShowCompletedProjects");
}

QCoro::Task<bool> TestAppSettings::showProjectNames()
{
    return unimplemented<bool>("showProjectNames");
}

QCoro::Task<bool> TestAppSettings::setShowProjectNames(bool)
{
    return unimplemented<bool>("setShowProjectNames");
}

QCoro::Task<bool> TestAppSettings::showAlsoAvailableInDailyPlan()
{
    return unimplemented<bool>("showAlsoAvailableInDailyPlan");
}

QCoro::Task<bool> TestAppSettings::setShowAlsoAvailableInDailyPlan(bool)
{
    return unimplemented<bool>("setShowAlsoAvailableInDailyPlan");
}

QCoro::Task<bool> TestAppSettings::isActionSoundsEnabled()
{
    return unimplemented<bool>("isActionSoundsEnabled");
}

QCoro::Task<bool> TestAppSettings::setActionSoundsEnabled(bool)
{
    return unimplemented<bool>("setActionSoundsEnabled");
}

QCoro::Task<bool> TestAppSettings::isLiveTimeTrackerEnabled()
{
    return unimplemented<bool>("isLiveTimeTrackerEnabled");
}

QCoro::Task<bool> TestAppSettings::setLiveTimeTrackerEnabled(bool)
{
    return unimplemented<bool>("setLiveTimeTrackerEnabled");
}

QCoro::Task<bool> TestAppSettings::isAppIconBadgeEnabled()
{
    return unimplemented<bool>("isAppIconBadgeEnabled");
}

QCoro::Task<bool> TestAppSettings::setAppIconBadgeEnabled(bool)
{
    return unimplemented<bool>("setAppIconBadgeEnabled");
}

QCoro::Task<bool> TestAppSettings::needsSyncAppLangCode()
{
    return unimplemented<bool>("needsSyncAppLangCode");
}

QCoro::Task<bool> TestAppSettings::setNeedsSyncAppLangCode(bool)
{
    return unimplemented<bool>("setNeedsSyncAppLangCode");
}

QCoro::Task<bool> TestAppSettings::isHiddenPriorityHint()
{
    return unimplemented<bool>("isHiddenPriorityHint");
}

QCoro::Task<bool> TestAppSettings::setPriorityHintHidden(bool)
{
    return unimplemented<bool>("setPriorityHintHidden");
}

QCoro::Task<bool> TestAppSettings::needsShowOnboarding()
{
    return unimplemented<bool>("needsShowOnboarding");
}

QCoro::Task<bool> TestAppSettings::setNeedsShowOnboarding(bool)
{
    return unimplemented<bool>("setNeedsShowOnboarding");
}

QCoro::Task<bool> TestAppSettings::needsShowDoubleClickHint()
{
    return unimplemented<bool>("needsShowDoubleClickHint");
}

QCoro::Task<bool> TestAppSettings::setNeedsShowDoubleClickHint(bool)
{
    return unimplemented<bool>("setNeedsShowDoubleClickHint");
}

QCoro::Task<bool> TestAppSettings::needsShowFastActions()
{
    return unimplemented<bool>("needsShowFastActions");
}

QCoro::Task<bool> TestAppSettings::setNeedsShowFastActions(bool)
{
    return unimplemented<bool>("setNeedsShowFastActions");
}

QCoro::Task<bool> TestAppSettings::needsShowTelegramBot()
{
    return unimplemented<bool>("needsShowTelegramBot");
}

QCoro::Task<bool> TestAppSettings::setNeedsShowTelegramBot(bool)
{
    return unimplemented<bool>("setNeedsShowTelegramBot");
}

QCoro::Task<bool> TestAppSettings::needsShowTeamWorkBanner()
{
    return unimplemented<bool>("needsShowTeamWorkBanner");
}

QCoro::Task<bool> TestAppSettings::setNeedsShowTeamWorkBanner(bool)
{
    return unimplemented<bool>("setNeedsShowTeamWorkBanner");
}

QCoro::Task<QDateTime> TestAppSettings::defaultStartTime()
{
    return unimplemented<QDateTime>("defaultStartTime");
}

QCoro::Task<bool> TestAppSettings::setDefaultStartTime(QDateTime)
{
    return unimplemented<bool>("setDefaultStartTime");
}

QCoro::Task<QDateTime> TestAppSettings::defaultEndTime()
{
    return unimplemented<QDateTime>("defaultEndTime");
}

QCoro::Task<bool> TestAppSettings::setDefaultEndTime(QDateTime)
{
    return unimplemented<bool>("setDefaultEndTime");
}

QCoro::Task<std::optional<QDateTime>> TestAppSettings::lastTelegramBotTime()
{
    return unimplemented<std::optional<QDateTime>>("lastTelegramBotTime");
}

QCoro::Task<bool> TestAppSettings::setLastTelegramBotTime(QDateTime)
{
    return unimplemented<bool>("setLastTelegramBotTime");
}

QCoro::Task<std::optional<QDateTime>> TestAppSettings::lastTeamWorkBannerTime()
{
    return unimplemented<std::optional<QDateTime>>("lastTeamWorkBannerTime");
}

QCoro::Task<bool> TestAppSettings::setLastTeamWorkBannerTime(QDateTime)
{
    return unimplemented<bool>("setLastTeamWorkBannerTime");
}

QCoro::Task<int> TestAppSettings::aiPersonalityIndex()
{
    return unimplemented<int>("aiPersonalityIndex");
}

QCoro::Task<bool> TestAppSettings::setAiPersonalityIndex(int)
{
    return unimplemented<bool>("setAiPersonalityIndex");
}

QCoro::Task<QString> TestAppSettings::firstDayOfWeek()
{
    return unimplemented<QString>("firstDayOfWeek");
}

QCoro::Task<bool> TestAppSettings::setFirstDayOfWeek(QString)
{
    return unimplemented<bool>("setFirstDayOfWeek");
}

QCoro::Task<std::optional<QString>> TestAppSettings::ignoredUpdateVersion()
{
    return unimplemented<std::optional<QString>>("ignoredUpdateVersion");
}

QCoro::Task<bool> TestAppSettings::setIgnoredUpdateVersion(QString)
{
    return unimplemented<bool>("setIgnoredUpdateVersion");
}

QCoro::Task<std::optional<QString>> TestAppSettings::installationId()
{
    return unimplemented<std::optional<QString>>("installationId");
}
