#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The user's display options, the defaults of new dates, the flags of one-off hints and
// announcements and a few small bookkeeping values, kept in the preferences store apart from the
// database. One instance lives in the service locator; the start-up awaits `init` before anything
// reads a setting.
//
// Every getter but `currentAppLanguageCode` is asynchronous and completes with the stored value,
// or the default when the key is absent. Every setter completes once the store has taken the
// value, with the store's success flag; a store that cannot persist the value fails the call.
// Date-times are local date-times to the millisecond.
class AppSettings
{
public:
    virtual ~AppSettings() = default;

    // Opens the preferences store and reads the interface language. Only once.
    virtual QCoro::Task<> init() = 0;

    // The interface language code ("en", "ru", ...), held in memory.
    virtual QString currentAppLanguageCode() const = 0;
    // Replaces the code in memory only; the next start reads the stored locale again.
    virtual QCoro::Task<> setCurrentAppLanguageCode(QString code) = 0;

    // The interface locale that the localisation layer keeps under the shared key "locale" (a
    // language code, optionally followed by "_" and a country code); none when absent.
    virtual QCoro::Task<std::optional<QString>> storedLocale() = 0;
    virtual QCoro::Task<bool> setStoredLocale(QString locale) = 0;

    // List rows and lists.
    virtual QCoro::Task<bool> showTaskStartTimes() = 0;
    virtual QCoro::Task<bool> setShowTaskStartTimes(bool value) = 0;
    virtual QCoro::Task<bool> showTaskEndTimes() = 0;
    virtual QCoro::Task<bool> setShowTaskEndTimes(bool value) = 0;
    virtual QCoro::Task<bool> showProjectInDailyPlan() = 0;
    virtual QCoro::Task<bool> setShowProjectInDailyPlan(bool value) = 0;
    virtual QCoro::Task<bool> showCompletedTasks() = 0;
    virtual QCoro::Task<bool> setShowCompletedTasks(bool value) = 0;
    virtual QCoro::Task<bool> showCompletedProjects() = 0;
    virtual QCoro::Task<bool> setShowCompletedProjects(bool value) = 0;
    virtual QCoro::Task<bool> showProjectNames() = 0;
    virtual QCoro::Task<bool> setShowProjectNames(bool value) = 0;
    virtual QCoro::Task<bool> showAlsoAvailableInDailyPlan() = 0;
    virtual QCoro::Task<bool> setShowAlsoAvailableInDailyPlan(bool value) = 0;

    // Behaviour switches.
    virtual QCoro::Task<bool> isActionSoundsEnabled() = 0;
    virtual QCoro::Task<bool> setActionSoundsEnabled(bool value) = 0;
    virtual QCoro::Task<bool> isLiveTimeTrackerEnabled() = 0;
    virtual QCoro::Task<bool> setLiveTimeTrackerEnabled(bool value) = 0;
    virtual QCoro::Task<bool> isAppIconBadgeEnabled() = 0;
    virtual QCoro::Task<bool> setAppIconBadgeEnabled(bool value) = 0;
    virtual QCoro::Task<bool> needsSyncAppLangCode() = 0;
    virtual QCoro::Task<bool> setNeedsSyncAppLangCode(bool value) = 0;

    // One-off hints and announcements. Their setters store a fixed value whatever they are given:
    // a hint, once dismissed, stays dismissed.
    virtual QCoro::Task<bool> isHiddenPriorityHint() = 0;
    virtual QCoro::Task<bool> setPriorityHintHidden(bool value) = 0; // always stores true
    virtual QCoro::Task<bool> needsShowOnboarding() = 0;
    virtual QCoro::Task<bool> setNeedsShowOnboarding(bool value) = 0; // always stores false
    virtual QCoro::Task<bool> needsShowDoubleClickHint() = 0;
    virtual QCoro::Task<bool> setNeedsShowDoubleClickHint(bool value) = 0; // always stores false
    virtual QCoro::Task<bool> needsShowFastActions() = 0; // always false
    virtual QCoro::Task<bool> setNeedsShowFastActions(bool value) = 0; // always stores false
    virtual QCoro::Task<bool> needsShowTelegramBot() = 0;
    virtual QCoro::Task<bool> setNeedsShowTelegramBot(bool value) = 0; // always stores false
    virtual QCoro::Task<bool> needsShowTeamWorkBanner() = 0;
    virtual QCoro::Task<bool> setNeedsShowTeamWorkBanner(bool value) = 0; // always stores false

    // Defaults of new dates: today at 08:00 and at 23:00 until the user sets them; callers use
    // the hour and minute only.
    virtual QCoro::Task<QDateTime> defaultStartTime() = 0;
    virtual QCoro::Task<bool> setDefaultStartTime(QDateTime value) = 0;
    virtual QCoro::Task<QDateTime> defaultEndTime() = 0;
    virtual QCoro::Task<bool> setDefaultEndTime(QDateTime value) = 0;

    // When the announcements were last shown; none before the first time.
    virtual QCoro::Task<std::optional<QDateTime>> lastTelegramBotTime() = 0;
    virtual QCoro::Task<bool> setLastTelegramBotTime(QDateTime value) = 0;
    virtual QCoro::Task<std::optional<QDateTime>> lastTeamWorkBannerTime() = 0;
    virtual QCoro::Task<bool> setLastTeamWorkBannerTime(QDateTime value) = 0;

    virtual QCoro::Task<int> aiPersonalityIndex() = 0;
    virtual QCoro::Task<bool> setAiPersonalityIndex(int index) = 0;

    // The stored text of `FirstDayOfWeek` ("mon" unless set).
    virtual QCoro::Task<QString> firstDayOfWeek() = 0;
    virtual QCoro::Task<bool> setFirstDayOfWeek(QString text) = 0;

    // None when absent or empty.
    virtual QCoro::Task<std::optional<QString>> ignoredUpdateVersion() = 0;
    virtual QCoro::Task<bool> setIgnoredUpdateVersion(QString version) = 0;
    virtual QCoro::Task<std::optional<QString>> installationId() = 0;
};
