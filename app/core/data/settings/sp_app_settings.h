#pragma once

#include "core/domain/settings/app_settings.h"

#include <memory>

class PreferencesStore;

// The settings in the preferences store: the file "preferences.json" of the application-support
// folder, every key stored under its plain name. Date-times are stored as integer milliseconds
// since the epoch. Every member but `setCurrentAppLanguageCode` fails with
// `SettingsStateException` before `init`.
class SpAppSettings : public AppSettings
{
public:
    // `folder` holds the preferences file; empty means the application-support folder.
    explicit SpAppSettings(QString folder = {});
    ~SpAppSettings() override;

    QCoro::Task<> init() override;

    // The preferences file of `folder` (empty: the application-support folder), for whoever needs
    // the store before the settings are initialised.
    static QString preferencesFilePath(const QString &folder = {});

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
    PreferencesStore &store() const;

    QCoro::Task<bool> readBool(QString key, bool fallback);
    QCoro::Task<bool> writeBool(QString key, bool value);
    QCoro::Task<std::optional<QDateTime>> readDateTime(QString key);
    QCoro::Task<bool> writeDateTime(QString key, QDateTime value);
    QCoro::Task<std::optional<QString>> readNonEmptyText(QString key);
    QCoro::Task<QDateTime> readDefaultTime(QString key, int hour);

    QString m_folder;
    bool m_initStarted = false;
    std::shared_ptr<PreferencesStore> m_store;
    std::optional<QString> m_currentAppLanguageCode;
};
