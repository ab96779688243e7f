/*
 * Brings up the process-wide services in a fixed sequence, either in full (`init`) or shortened
 * for a background refresh (`initForWidget`). Registering the services divides the sequence: the
 * steps before it work without the service locator, the later ones find their service through
 * `locate`. Steps report their name as they begin. Launch events and the announcement managers run
 * detached, so the sequence does not wait for them.
 */
#include "internal/app_initializer.h"

#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/platform/firebase_wrapper.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/data/datasource/data_source.h"
#include "core/data/settings/preferences_locale_store.h"
#include "core/data/settings/preferences_store.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "features/pdf/pdf_export_manager.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/team_work/team_work_manager.h"
#include "features/telegram_bot/telegram_bot_manager.h"
#include "internal/app_info.h"
#include "internal/app_services.h"
#include "internal/clipboard_wiring.h"
#include "internal/service_locator.h"
#include "internal/service_registrations.h"
#include "internal/window/system_chrome_helper.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "qv.startup")

} // namespace

AppInitializer::AppInitializer(Options options)
    : m_options(std::move(options))
{ }

// Defined here because the header only forward-declares `AppServices`, and the unique pointer
// needs the complete type to delete it.
AppInitializer::~AppInitializer() = default;

// The debug log gets the name in any case, the callback only when one is set.
void AppInitializer::step(const QString &name) const
{
    qCDebug(lcStartup, "%s", qPrintable(name));
    if (m_options.onStep)
        m_options.onStep(name);
}

// The application's information is read before the services are registered, and the data source is
// opened only after the settings are ready. `m_firstLaunch` is set once the database is open, so
// it still reads false if an earlier step fails.
QCoro::Task<> AppInitializer::init()
{
    initSystemChrome();
    co_await initLocalization();
    step(QStringLiteral("appInfo"));
    co_await AppInfo::init();
    step(QStringLiteral("deviceInfo"));
    co_await DeviceInfo::init();
    registerServices();
    co_await initCrashReports();
    co_await fetchDeviceSettings();
    co_await initAppSettings();
    co_await initAnalytics();
    m_firstLaunch = co_await initDataSource(true);
    sendLaunchEvent(m_firstLaunch);
    co_await readUserLogin();
    initAudio();
    scheduleDelayedManagers();
    co_await initPdfExport();
    co_await initClipboard();
    initTimerTicker();
    initMediaPlayer();
}

// Leaves out the window chrome, analytics, launch event, audio, delayed managers, PDF export,
// clipboard and timer.
QCoro::Task<> AppInitializer::initForWidget()
{
    co_await initLocalization();
    step(QStringLiteral("appInfo"));
    co_await AppInfo::init();
    step(QStringLiteral("deviceInfo"));
    co_await DeviceInfo::init();
    registerServices();
    co_await initCrashReports();
    co_await fetchDeviceSettings();
    co_await initAppSettings();
    // With false the file's existence is not checked, and `m_firstLaunch` stays as it was.
    co_await initDataSource(false);
    step(QStringLiteral("prepareLocalization"));
    // Done explicitly, because `initDataSource(false)` skips the preparation that a first launch
    // would get.
    LocalizationHelper::prepareLocalization();
    // The date formatters take their locale data from the system: nothing to load.
    co_await readUserLogin();
    co_await closeDataSource();
}

void AppInitializer::initSystemChrome()
{
    step(QStringLiteral("systemChrome"));
    SystemChromeHelper::updateSystemUIOverlayStyle();
    SystemChromeHelper::updateSystemUIMode();
    SystemChromeHelper::updatePreferredOrientations();
}

// Opens the preferences file itself, since no services are registered yet when this runs.
QCoro::Task<> AppInitializer::initLocalization()
{
    step(QStringLiteral("localization"));
    // The language chosen in an earlier run is kept in the preferences store.
    const std::shared_ptr<PreferencesStore> store =
        co_await PreferencesStore::open(SpAppSettings::preferencesFilePath());
    Localization::init(std::make_shared<PreferencesLocaleStore>(store), QLocale::system().name());
}

void AppInitializer::registerServices()
{
    step(QStringLiteral("serviceRegistrations"));
    // With a callback the locator is filled by the caller and `m_services` stays null; otherwise
    // the services are built here and owned by this object.
    if (m_options.registerServices)
        m_options.registerServices(m_options.environment);
    else
        m_services = std::make_unique<AppServices>(ServiceLocator::instance(), m_options.environment);
}

QCoro::Task<> AppInitializer::initCrashReports()
{
    step(QStringLiteral("crashReports"));
    // The pointer returned by `locate` is a temporary that lives to the end of the full
    // expression, so it covers the wait.
    co_await locate<FirebaseWrapper>()->init();
}

QCoro::Task<> AppInitializer::fetchDeviceSettings()
{
    step(QStringLiteral("deviceSettings"));
    const std::shared_ptr<DeviceSettings> settings = locate<DeviceSettings>();
    co_await settings->fetch();
}

QCoro::Task<> AppInitializer::initAppSettings()
{
    step(QStringLiteral("appSettings"));
    const std::shared_ptr<AppSettings> settings = locate<AppSettings>();
    co_await settings->init();
}

QCoro::Task<> AppInitializer::initAnalytics()
{
    step(QStringLiteral("analytics"));
    const std::shared_ptr<AnalyticsManager> analytics = locate<AnalyticsManager>();
    co_await analytics->init();
}

QCoro::Task<bool> AppInitializer::initDataSource(bool testFirstLaunch)
{
    step(QStringLiteral("dataSource"));
    const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
    bool firstLaunch = false;
    if (testFirstLaunch) {
        // Must be asked before `init` below, which creates a missing database; afterwards the
        // answer would always be yes.
        firstLaunch = !co_await dataSource->exists();
        // Creating the database stores the built-in objects under translated titles.
        if (firstLaunch) {
            step(QStringLiteral("prepareLocalization"));
            LocalizationHelper::prepareLocalization();
        }
    }
    step(QStringLiteral("openDatabase"));
    co_await dataSource->init();
    co_return firstLaunch;
}

QCoro::Task<> AppInitializer::closeDataSource()
{
    step(QStringLiteral("closeDataSource"));
    const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
    co_await dataSource->close();
}

void AppInitializer::sendLaunchEvent(bool firstLaunch)
{
    step(firstLaunch ? QStringLiteral("firstLaunchEvent") : QStringLiteral("launchEvent"));
    // Not awaited: the start-up goes on while the event is sent.
    AppErrorZone::runDetached([](bool first) -> QCoro::Task<> {
        // Located inside the coroutine and kept in its frame. The lambda captures nothing, not
        // even `this`, so sending may outlast the initializer.
        const std::shared_ptr<AnalyticsManager> analytics = locate<AnalyticsManager>();
        if (first)
            co_await analytics->sendFirstAppLaunchEvent();
        else
            co_await analytics->sendAppLaunchEvent();
    }(firstLaunch));
}

QCoro::Task<> AppInitializer::readUserLogin()
{
    step(QStringLiteral("userLogin"));
    const std::shared_ptr<SyncConfig> config = locate<SyncConfig>();
    const std::optional<QString> login = co_await config->userLogin();
    // Called with or without a login; a missing one is passed as an empty string.
    co_await locate<FirebaseWrapper>()->setUser(login.value_or(QString()));
}

void AppInitializer::initAudio()
{
    // The system's audio route, with the focus gained and silence respected: the desktop's
    // default, nothing to set.
    step(QStringLiteral("audio"));
}

void AppInitializer::scheduleDelayedManagers()
{
    step(QStringLiteral("delayedManagers"));
    // Copied so that the timer's callback does not touch this object, which may be gone when it
    // fires.
    const auto onStep = m_options.onStep;
    // The application object is the timer's context: once it is destroyed the callback no longer
    // runs.
    QTimer::singleShot(delayedStartMs, QCoreApplication::instance(), [onStep] {
        AppErrorZone::runDetached([](std::function<void(const QString &)> log) -> QCoro::Task<> {
            // Deep links (not part of the application yet), then the two announcement managers,
            // one after the other.
            for (const char *name : { "deepLinks", "telegramBot", "teamWork" }) {
                // These names go straight to the callback, without the debug log, and all three
                // are reported before the first manager starts.
                if (log)
                    log(QString::fromLatin1(name));
            }
            // An announcement that cannot decide stays away; it is no error of the application.
            try {
                // An exception here also skips the team work manager, as both share one try block.
                co_await locate<TelegramBotManager>()->init();
                co_await locate<TeamWorkManager>()->init();
            } catch (const std::exception &error) {
                qWarning("The announcements were skipped: %s", error.what());
            }
        }(onStep));
    });
}

QCoro::Task<> AppInitializer::initPdfExport()
{
    step(QStringLiteral("pdfExport"));
    // A font that cannot be loaded fails the exports, not the start: each export tries again.
    try {
        // Only errors derived from `std::exception` are absorbed; anything else ends the start-up.
        co_await locate<PdfExportManager>()->init();
    } catch (const std::exception &error) {
        qWarning("The PDF export could not load its fonts: %s", error.what());
    }
}

QCoro::Task<> AppInitializer::initClipboard()
{
    step(QStringLiteral("clipboard"));
    // Runs after the services are registered; the per-context part of the clipboard is installed
    // separately with the features.
    ClipboardWiring::init();
    co_return;
}

void AppInitializer::initTimerTicker()
{
    step(QStringLiteral("timerTicker"));
    locate<TimerTicker>()->init();
}

void AppInitializer::initMediaPlayer()
{
    // The media player needs no set-up.
    step(QStringLiteral("mediaPlayer"));
}
