#pragma once

#include "core/domain/settings/app_settings.h"

// The settings of the "test" environment: only the interface language code, in memory ("en"
// until set). `init` does nothing; every other member fails with `SettingNotImplementedException`,
// so a test that relies on a setting has to provide real settings.
class TestAppSettings : public AppSettings
{
public:
    QCoro::Task<> init() override;

    QString currentAppLanguageCode() const override;
    QCoro::Task<> setCurrentAppLanguageCode(QString code) override;

    QCoro::Task<std::optional<QString>> storedLocale() override;
    QCoro::Task<bool> setStoredLocale(QString locale) override;
    QCoro::Task<bool> showTaskStartTimes() override;
    QCoro::Task<bool> setShowTaskStartTimes(bool value) override;
    QCoro::Task<bool> showTaskEndTimes() override;
    QCoro::Task<bool> setShowTaskEndTimes(bool value) override;
    QCoro::Task<bool> showProjectInDailyPlan() override;
    QCoro::Task<bool> setShowProjectInDailyPlan(bool value) override;
    QCoro::Task<bool> showCompletedTasks() override;
    QCoro::Task<bool> setShowCompletedTasks(bool value) override;
    QCoro::Task<bool> showCompletedProjects() override;
    QCoro::Task<bool> setShowCompletedProjects(bool value) override;
    QCoro::Task<bool> showProjectNames() override;
    QCoro::Task<bool> setShowProjectNames(bool value) override;
    QCoro::Task<bool> showAlsoAvailableInDailyPlan() override;
    QCoro::Task<bool> setShowAlsoAvailableInDailyPlan(bool value) override;
    QCoro::Task<bool> isActionSoundsEnabled() override;
    QCoro::Task<bool> setActionSoundsEnabled(bool value) override;
    QCoro::Task<bool> isLiveTimeTrackerEnabled() override;
    QCoro::Task<bool> setLiveTimeTrackerEnabled(bool value) override;
    QCoro::Task<bool> isAppIconBadgeEnabled() override;
    QCoro::Task<bool> setAppIconBadgeEnabled(bool value) override;
    QCoro::Task<bool> needsSyncAppLangCode() override;
    QCoro::Task<bool> setNeedsSyncAppLangCode(bool value) override;
    QCoro::Task<bool> isHiddenPriorityHint() override;
    QCoro::Task<bool> setPriorityHintHidden(bool value) override;
    QCoro::Task<bool> needsShowOnboarding() override;
    QCoro::Task<bool> setNeedsShowOnboarding(bool value) override;
    QCoro::Task<bool> needsShowDoubleClickHint() override;
    QCoro::Task<bool> setNeedsShowDoubleClickHint(bool value) override;
    QCoro::Task<bool> needsShowFastActions() override;
    QCoro::Task<bool> setNeedsShowFastActions(bool value) override;
    QCoro::Task<bool> needsShowTelegramBot() override;
    QCoro::Task<bool> setNeedsShowTelegramBot(bool value) override;
    QCoro::Task<bool> needsShowTeamWorkBanner() override;
    QCoro::Task<bool> setNeedsShowTeamWorkBanner(bool value) override;
    QCoro::Task<QDateTime> defaultStartTime() override;
    QCoro::Task<bool> setDefaultStartTime(QDateTime value) override;
    QCoro::Task<QDateTime> defaultEndTime() override;
    QCoro::Task<bool> setDefaultEndTime(QDateTime value) override;
    QCoro::Task<std::optional<QDateTime>> lastTelegramBotTime() override;
    QCoro::Task<bool> setLastTelegramBotTime(QDateTime value) override;
    QCoro::Task<std::optional<QDateTime>> lastTeamWorkBannerTime() override;
    QCoro::Task<bool> setLastTeamWorkBannerTime(QDateTime value) override;
    QCoro::Task<int> aiPersonalityIndex() override;
    QCoro::Task<bool> setAiPersonalityIndex(int index) override;
    QCoro::Task<QString> firstDayOfWeek() override;
    QCoro::Task<bool> setFirstDayOfWeek(QString text) override;
    QCoro::Task<std::optional<QString>> ignoredUpdateVersion() override;
    QCoro::Task<bool> setIgnoredUpdateVersion(QString version) override;
    QCoro::Task<std::optional<QString>> installationId() override;

private:
    QString m_currentAppLanguageCode = QStringLiteral("en");
};
