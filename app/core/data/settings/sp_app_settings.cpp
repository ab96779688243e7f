#include "core/data/settings/sp_app_settings.h"

#include "core/common/clock.h"
#include "core/data/settings/preferences_store.h"
#include "core/domain/settings/settings_exceptions.h"
#include "core/domain/util/app_support_directory.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>

#include <limits>

namespace {

namespace Key {
const QString taskStartTimes = QStringLiteral("TaskStartTimes");
const QString taskEndTimes = QStringLiteral("TaskEndTimes");
const QString projectInDailyPlan = QStringLiteral("ProjectInDailyPlan");
const QString completedTasks = QStringLiteral("CompletedTasks");
const QString completedProjects = QStringLiteral("CompletedProjects");
const QString projectNames = QStringLiteral("ProjectNames");
const QString alsoAvailableInDailyPlan = QStringLiteral("AlsoAvailableInDailyPlan");
const QString actionSoundsEnabled = QStringLiteral("ActionSoundsEnabled");
const QString liveTimeTrackerEnabled = QStringLiteral("LiveTimeTrackerEnabled");
const QString appIconBadgeEnabled = QStringLiteral("AppIconBadgeEnabled");
const QString needsSyncAppLangCode = QStringLiteral("NeedsSyncAppLangCode");
const QString priorityHintHidden = QStringLiteral("PriorityHintHidden");
const QString needsShowOnboarding = QStringLiteral("NeedsShowOnboarding");
const QString needsShowDoubleClickHint = QStringLiteral("NeedsShowDoubleClickHint");
const QString needsShowFastActions = QStringLiteral("NeedsShowFastActions");
const QString needsShowTelegramBot = QStringLiteral("NeedsShowTelegramBot");
const QString needsShowTeamWorkBanner = QStringLiteral("NeedsShowTeamWorkBanner");
const QString defaultStartTime = QStringLiteral("DefaultStartTime");
const QString defaultEndTime = QStringLiteral("DefaultEndTime");
const QString lastTelegramBotTime = QStringLiteral("LastTelegramBotTime");
const QString lastTeamWorkBannerTime = QStringLiteral("LastTeamWorkBannerTime");
const QString aiPersonalityIndex = QStringLiteral("AiPersonalityIndex");
const QString firstDayOfWeek = QStringLiteral("FirstDayOfWeek");
const QString ignoredUpdateVersion = QStringLiteral("IgnoredUpdateVersion");
const QString installationId = QStringLiteral("InstallationId");
const QString locale = QStringLiteral("locale");
} // namespace Key

const QString preferencesFileName = QStringLiteral("preferences.json");

// Date-times are representable up to 100,000,000 days either side of the epoch.
constexpr qint64 maxDateTimeMs = 8'640'000'000'000'000LL;

} // namespace

SpAppSettings::SpAppSettings(QString folder)
    : m_folder(std::move(folder))
{ }

SpAppSettings::~SpAppSettings() = default;

QString SpAppSettings::preferencesFilePath(const QString &folder)
{
    return QDir(folder.isEmpty() ? getAppSupportDirectory() : folder).filePath(preferencesFileName);
}

QCoro::Task<> SpAppSettings::init()
{
    if (m_initStarted)
        throw SettingsStateException(QStringLiteral("The settings are initialised only once"));
    m_initStarted = true;
    auto store = co_await PreferencesStore::open(preferencesFilePath(m_folder));
    const std::optional<QString> locale = store->textValue(Key::locale);
    m_store = std::move(store);
    if (locale) {
        m_currentAppLanguageCode = *locale;
    } else {
        // The language part of a platform locale name such as "en_US"; English when the
        // platform names none (the "C" locale).
        const QString platformName = QLocale::system().name();
        m_currentAppLanguageCode = platformName.size() >= 2 ? platformName.left(2) : QStringLiteral("en");
    }
}

PreferencesStore &SpAppSettings::store() const
{
    if (!m_store)
        throw SettingsStateException(QStringLiteral("The settings are used before init"));
    return *m_store;
}

QString SpAppSettings::currentAppLanguageCode() const
{
    if (!m_currentAppLanguageCode)
        throw SettingsStateException(QStringLiteral("The language code is read before init"));
    return *m_currentAppLanguageCode;
}

QCoro::Task<> SpAppSettings::setCurrentAppLanguageCode(QString code)
{
    m_currentAppLanguageCode = std::move(code);
    co_return;
}

QCoro::Task<std::optional<QString>> SpAppSettings::storedLocale()
{
    co_return store().textValue(Key::locale);
}

QCoro::Task<bool> SpAppSettings::setStoredLocale(QString locale)
{
    co_return co_await store().setText(Key::locale, std::move(locale));
}

// --- helpers

QCoro::Task<bool> SpAppSettings::readBool(QString key, bool fallback)
{
    co_return store().boolValue(key).value_or(fallback);
}

QCoro::Task<bool> SpAppSettings::writeBool(QString key, bool value)
{
    co_return co_await store().setBool(std::move(key), value);
}

QCoro::Task<std::optional<QDateTime>> SpAppSettings::readDateTime(QString key)
{
    const std::optional<qint64> ms = store().intValue(key);
    if (!ms)
        co_return std::nullopt;
    if (*ms > maxDateTimeMs || *ms < -maxDateTimeMs)
        throw SettingRangeException(
            QStringLiteral("The preference \"%1\" lies outside the range of date-times").arg(key));
    co_return QDateTime::fromMSecsSinceEpoch(*ms);
}

QCoro::Task<bool> SpAppSettings::writeDateTime(QString key, QDateTime value)
{
    PreferencesStore &preferences = store();
    if (!value.isValid())
        throw SettingRangeException(QStringLiteral("An invalid date-time is given for \"%1\"").arg(key));
    co_return co_await preferences.setInt(std::move(key), value.toMSecsSinceEpoch());
}

QCoro::Task<std::optional<QString>> SpAppSettings::readNonEmptyText(QString key)
{
    std::optional<QString> text = store().textValue(key);
    if (text && text->isEmpty())
        text.reset();
    co_return text;
}

QCoro::Task<QDateTime> SpAppSettings::readDefaultTime(QString key, int hour)
{
    // The default follows the day of the call; a stored value is answered unchanged.
    const std::optional<QDateTime> stored = co_await readDateTime(std::move(key));
    co_return stored ? *stored : QDateTime(Clock::today(), QTime(hour, 0));
}

// --- list options and switches

QCoro::Task<bool> SpAppSettings::showTaskStartTimes()
{
    return readBool(Key::taskStartTimes, true);
}
QCoro::Task<bool> SpAppSettings::setShowTaskStartTimes(bool value)
{
    return writeBool(Key::taskStartTimes, value);
}
QCoro::Task<bool> SpAppSettings::showTaskEndTimes()
{
    return readBool(Key::taskEndTimes, true);
}
QCoro::Task<bool> SpAppSettings::setShowTaskEndTimes(bool value)
{
    return writeBool(Key::taskEndTimes, value);
}
QCoro::Task<bool> SpAppSettings::showProjectInDailyPlan()
{
    return readBool(Key::projectInDailyPlan, true);
}
QCoro::Task<bool> SpAppSettings::setShowProjectInDailyPlan(bool value)
{
    return writeBool(Key::projectInDailyPlan, value);
}
QCoro::Task<bool> SpAppSettings::showCompletedTasks()
{
    return readBool(Key::completedTasks, true);
}
QCoro::Task<bool> SpAppSettings::setShowCompletedTasks(bool value)
{
    return writeBool(Key::completedTasks, value);
}
QCoro::Task<bool> SpAppSettings::showCompletedProjects()
{
    return readBool(Key::completedProjects, true);
}
QCoro::Task<bool> SpAppSettings::setShowCompletedProjects(bool value)
{
    return writeBool(Key::completedProjects, value);
}
QCoro::Task<bool> SpAppSettings::showProjectNames()
{
    return readBool(Key::projectNames, true);
}
QCoro::Task<bool> SpAppSettings::setShowProjectNames(bool value)
{
    return writeBool(Key::projectNames, value);
}
QCoro::Task<bool> SpAppSettings::showAlsoAvailableInDailyPlan()
{
    return readBool(Key::alsoAvailableInDailyPlan, true);
}
QCoro::Task<bool> SpAppSettings::setShowAlsoAvailableInDailyPlan(bool value)
{
    return writeBool(Key::alsoAvailableInDailyPlan, value);
}
QCoro::Task<bool> SpAppSettings::isActionSoundsEnabled()
{
    return readBool(Key::actionSoundsEnabled, true);
}
QCoro::Task<bool> SpAppSettings::setActionSoundsEnabled(bool value)
{
    return writeBool(Key::actionSoundsEnabled, value);
}
QCoro::Task<bool> SpAppSettings::isLiveTimeTrackerEnabled()
{
    return readBool(Key::liveTimeTrackerEnabled, false);
}
QCoro::Task<bool> SpAppSettings::setLiveTimeTrackerEnabled(bool value)
{
    return writeBool(Key::liveTimeTrackerEnabled, value);
}
QCoro::Task<bool> SpAppSettings::isAppIconBadgeEnabled()
{
    return readBool(Key::appIconBadgeEnabled, false);
}
QCoro::Task<bool> SpAppSettings::setAppIconBadgeEnabled(bool value)
{
    return writeBool(Key::appIconBadgeEnabled, value);
}
QCoro::Task<bool> SpAppSettings::needsSyncAppLangCode()
{
    return readBool(Key::needsSyncAppLangCode, true);
}
QCoro::Task<bool> SpAppSettings::setNeedsSyncAppLangCode(bool value)
{
    return writeBool(Key::needsSyncAppLangCode, value);
}

// --- one-off hints: the setters store a fixed value

QCoro::Task<bool> SpAppSettings::isHiddenPriorityHint()
{
    return readBool(Key::priorityHintHidden, true);
}
QCoro::Task<bool> SpAppSettings::setPriorityHintHidden(bool)
{
    return writeBool(Key::priorityHintHidden, true);
}
QCoro::Task<bool> SpAppSettings::needsShowOnboarding()
{
    return readBool(Key::needsShowOnboarding, true);
}
QCoro::Task<bool> SpAppSettings::setNeedsShowOnboarding(bool)
{
    return writeBool(Key::needsShowOnboarding, false);
}
QCoro::Task<bool> SpAppSettings::needsShowDoubleClickHint()
{
    return readBool(Key::needsShowDoubleClickHint, true);
}
QCoro::Task<bool> SpAppSettings::setNeedsShowDoubleClickHint(bool)
{
    return writeBool(Key::needsShowDoubleClickHint, false);
}
QCoro::Task<bool> SpAppSettings::needsShowFastActions()
{
    store(); // fails before init like every other member
    co_return false;
}
QCoro::Task<bool> SpAppSettings::setNeedsShowFastActions(bool)
{
    return writeBool(Key::needsShowFastActions, false);
}
QCoro::Task<bool> SpAppSettings::needsShowTelegramBot()
{
    return readBool(Key::needsShowTelegramBot, true);
}
QCoro::Task<bool> SpAppSettings::setNeedsShowTelegramBot(bool)
{
    return writeBool(Key::needsShowTelegramBot, false);
}
QCoro::Task<bool> SpAppSettings::needsShowTeamWorkBanner()
{
    return readBool(Key::needsShowTeamWorkBanner, true);
}
QCoro::Task<bool> SpAppSettings::setNeedsShowTeamWorkBanner(bool)
{
    return writeBool(Key::needsShowTeamWorkBanner, false);
}

// --- date-times

QCoro::Task<QDateTime> SpAppSettings::defaultStartTime()
{
    return readDefaultTime(Key::defaultStartTime, 8);
}
QCoro::Task<bool> SpAppSettings::setDefaultStartTime(QDateTime value)
{
    return writeDateTime(Key::defaultStartTime, std::move(value));
}
QCoro::Task<QDateTime> SpAppSettings::defaultEndTime()
{
    return readDefaultTime(Key::defaultEndTime, 23);
}
QCoro::Task<bool> SpAppSettings::setDefaultEndTime(QDateTime value)
{
    return writeDateTime(Key::defaultEndTime, std::move(value));
}
QCoro::Task<std::optional<QDateTime>> SpAppSettings::lastTelegramBotTime()
{
    return readDateTime(Key::lastTelegramBotTime);
}
QCoro::Task<bool> SpAppSettings::setLastTelegramBotTime(QDateTime value)
{
    return writeDateTime(Key::lastTelegramBotTime, std::move(value));
}
QCoro::Task<std::optional<QDateTime>> SpAppSettings::lastTeamWorkBannerTime()
{
    return readDateTime(Key::lastTeamWorkBannerTime);
}
QCoro::Task<bool> SpAppSettings::setLastTeamWorkBannerTime(QDateTime value)
{
    return writeDateTime(Key::lastTeamWorkBannerTime, std::move(value));
}

// --- numbers and texts

QCoro::Task<int> SpAppSettings::aiPersonalityIndex()
{
    const qint64 index = store().intValue(Key::aiPersonalityIndex).value_or(0);
    if (index < std::numeric_limits<int>::min() || index > std::numeric_limits<int>::max())
        throw SettingRangeException(QStringLiteral("The preference \"%1\" lies outside the range of indexes")
                                        .arg(Key::aiPersonalityIndex));
    co_return static_cast<int>(index);
}
QCoro::Task<bool> SpAppSettings::setAiPersonalityIndex(int index)
{
    co_return co_await store().setInt(Key::aiPersonalityIndex, index);
}

QCoro::Task<QString> SpAppSettings::firstDayOfWeek()
{
    co_return store().textValue(Key::firstDayOfWeek).value_or(QStringLiteral("mon"));
}
QCoro::Task<bool> SpAppSettings::setFirstDayOfWeek(QString text)
{
    co_return co_await store().setText(Key::firstDayOfWeek, std::move(text));
}

QCoro::Task<std::optional<QString>> SpAppSettings::ignoredUpdateVersion()
{
    return readNonEmptyText(Key::ignoredUpdateVersion);
}
QCoro::Task<bool> SpAppSettings::setIgnoredUpdateVersion(QString version)
{
    co_return co_await store().setText(Key::ignoredUpdateVersion, std::move(version));
}
QCoro::Task<std::optional<QString>> SpAppSettings::installationId()
{
    return readNonEmptyText(Key::installationId);
}
