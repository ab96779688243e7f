/*
 * Describes the program's services as an ordered table and enters the rows of one environment into
 * a service locator. Each row carries a name, a kind, its environments, a function that registers
 * the service and one that looks it up. Singleton rows create their object while the table is
 * applied, so what they fetch at that moment must stand higher up. Factory rows and stored
 * callbacks fetch later and may refer to services further down. That difference decides where a
 * new row can go.
 */
#include "internal/service_registrations.h"

#include "core/common/localization/localization.h"
#include "core/common/platform/app_icon_manager.h"
#include "core/common/platform/firebase_wrapper.h"
#include "core/common/platform/fold_helper.h"
#include "core/common/platform/get_for_desktop_manager.h"
#include "core/common/platform/quick_actions_manager.h"
#include "core/common/platform/review_manager.h"
#include "core/common/platform/share_intent_manager.h"
#include "core/common/platform/update_manager.h"
#include "core/common/platform/widget_manager.h"
#include "core/common/qv_exception.h"
#include "core/common/service_origins.h"
#include "core/data/ai/ai_service_settings.h"
#include "core/data/ai/perplexity_ai_client.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/data/api/http_client.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/ai_dialog_data_repository.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/file_folder_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/repository/timing_data_repository.h"
#include "core/data/settings/in_memory_secure_storage.h"
#include "core/data/settings/keychain_secure_storage.h"
#include "core/data/settings/prod_device_settings.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/settings/test_app_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/data/sync/qv_secure_sync_config.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/usecases/logout_use_case.h"
#include "core/domain/util/app_icon_badge_manager.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/localization_helper.h"
#include "core/domain/util/notification_manager.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/clipboard/clipboard_manager.h"
#include "features/pdf/pdf_export_manager.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/timer/live_activity_manager.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/team_work/team_work_dialog.h"
#include "features/team_work/team_work_manager.h"
#include "features/telegram_bot/telegram_bot_manager.h"
#include "internal/app/program_application.h"
#include "internal/app_info.h"
#include "internal/count_sources.h"
#include "internal/deep_links/deep_links_wiring.h"
#include "internal/file_import_progress_relay.h"
#include "internal/pdf_wiring.h"
#include "internal/platform/freedesktop_notification_backend.h"
#include "internal/program_clipboard.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>

namespace {

// The names registerServices accepts. A row lists some of them to limit itself, and an empty list
// means every environment.
const QString dev = QStringLiteral("dev");
const QString prod = QStringLiteral("prod");
const QString prodWeb = QStringLiteral("prodWeb");
const QString test = QStringLiteral("test");

// Makes a row whose service is created at once when the row is added, so a missing dependency
// throws ServiceNotRegisteredException during start-up. Interface is the lookup key: the result is
// converted to a pointer to Interface before the locator stores it as void, which is what makes
// the cast back in `get` valid.
template<typename Interface>
ServiceRegistration singleton(const char *name, std::vector<QString> environments,
                              std::function<std::shared_ptr<Interface>(ServiceLocator &)> create)
{
    return { name, ServiceRegistration::Kind::singleton, std::move(environments),
             [create](ServiceLocator &locator) { locator.registerSingleton<Interface>(create(locator)); },
             [](ServiceLocator &locator) -> std::shared_ptr<void> { return locator.get<Interface>(); } };
}

// Makes a row that only stores how to create the service. The creation runs at each lookup, so its
// dependencies may be registered later, and two lookups give two objects.
template<typename Interface>
ServiceRegistration factory(const char *name, std::vector<QString> environments,
                            std::function<std::shared_ptr<Interface>(ServiceLocator &)> create)
{
    return { name, ServiceRegistration::Kind::factory, std::move(environments),
             [create](ServiceLocator &locator) {
                 // The locator is held by reference inside one of its own entries, so the entry
                 // cannot outlast it; create is copied because the row is handled separately.
                 locator.registerFactory<Interface>([create, &locator] { return create(locator); });
             },
             [](ServiceLocator &locator) -> std::shared_ptr<void> { return locator.get<Interface>(); } };
}

// Creates services that need nothing from the locator. The parameter is there only to fit the
// signature that the row helpers expect.
template<typename Type> std::shared_ptr<Type> make(ServiceLocator &)
{
    return std::make_shared<Type>();
}

// The rows marked "pending" belong to services that are not part of the application yet; each is
// added here, at its place in the order, together with its service.
std::vector<ServiceRegistration> buildTable()
{
    std::vector<ServiceRegistration> rows;
    // The credential store: the system's in the running program, one in memory for tests.
    rows.push_back(factory<QvSecureStorage>("QvSecureStorage", { dev, prod, prodWeb }, [](ServiceLocator &) {
        return std::make_shared<KeychainSecureStorage>();
    }));
    rows.push_back(factory<QvSecureStorage>("QvSecureStorage", { test }, [](ServiceLocator &) {
        return std::make_shared<InMemorySecureStorage>();
    }));
    // AnalyticsManager: at the end of the table, since it is made with the app settings and a sync
    // configuration, which come later.
    // Local notifications through the desktop's notification service.
    rows.push_back(singleton<NotificationManager>("NotificationManager", {}, [](ServiceLocator &) {
        // Creating the backend does not touch the session bus, which is reached by the first
        // notification shown, so this row also works where no bus is running.
        return std::make_shared<NotificationManager>(std::make_shared<FreedesktopNotificationBackend>());
    }));
    // The program's application once it is shown, for the wirings and services that act in it.
    rows.push_back(singleton<ProgramApplication>("ProgramApplication", {}, make<ProgramApplication>));
    // Whether each list page is the one shown; the application binds it to its navigation.
    rows.push_back(
        singleton<RouteVisibilityService>("RouteVisibilityService", {}, make<RouteVisibilityService>));
    rows.push_back(singleton<AppIconManager>("AppIconManager", {}, make<AppIconManager>));
    // The daily plan's count on the application icon; the desktop has no icon badge to show it.
    rows.push_back(singleton<AppIconBadgeManager>("AppIconBadgeManager", {}, [](ServiceLocator &) {
        // The settings are passed as a function because outside tests their row stands further
        // down and a lookup here would throw.
        return std::make_shared<AppIconBadgeManager>(
            [] { return locate<AppSettings>(); },
            []() -> QCoro::Task<std::optional<DailyPlanCountResult>> {
                // The use case is a local of the coroutine and so stays alive in its frame until
                // the awaited count is there.
                GetDailyPlanCountUseCase count(dailyPlanCountSources());
                co_return co_await count.call();
            });
    }));
    // The in-app object clipboard; its start-up step gives it the repositories.
    rows.push_back(singleton<ClipboardManager>("ClipboardManager", {}, make<ClipboardManager>));
    // Its constructor fetches the ClipboardManager at once and asks for the ProgramApplication, so
    // both rows have to stay above this one.
    rows.push_back(singleton<ProgramClipboard>("ProgramClipboard", {}, [](ServiceLocator &locator) {
        return std::make_shared<ProgramClipboard>(locator);
    }));
    // What the program's writers and its sync announce, and its screens listen to.
    rows.push_back(singleton<DataChangeNotifier>("DataChangeNotifier", {}, make<DataChangeNotifier>));
    // File imports of the program run one at a time.
    rows.push_back(singleton<FileImportQueue>("FileImportQueue", {}, make<FileImportQueue>));
    // The progress of the program's imports is shown in its own window.
    rows.push_back(
        singleton<FileImportProgressRelay>("FileImportProgressRelay", {}, make<FileImportProgressRelay>));
    rows.push_back(singleton<GetForDesktopManager>("GetForDesktopManager", {}, make<GetForDesktopManager>));
    rows.push_back(singleton<PdfExportManager>("PdfExportManager", {}, [](ServiceLocator &) {
        // The function itself is handed over and not its result, so this row collects no sources.
        return std::make_shared<PdfExportManager>(PdfWiring::sources);
    }));
    rows.push_back(singleton<QuickActionsManager>("QuickActionsManager", {}, make<QuickActionsManager>));
    rows.push_back(singleton<ReviewManager>("ReviewManager", {}, make<ReviewManager>));
    // Made on first use: the timing repository is registered further down.
    rows.push_back(
        { "TimerTicker",
          ServiceRegistration::Kind::singleton,
          {},
          [](ServiceLocator &locator) {
              // Written out by hand because the helpers offer no lazy singleton. Adding the row
              // stores only this function; the first lookup makes the ticker, and later ones
              // return the same object. A `singleton` row here would ask for the TimingRepository
              // too early and throw.
              locator.registerLazySingleton<TimerTicker>([&locator] {
                  auto lifecycle = new QtAppLifecycle;
                  auto ticker = std::make_shared<TimerTicker>(locator.get<TimingRepository>(),
                                                              locator.get<DataChangeNotifier>(), lifecycle);
                  // The ticker needs the lifecycle object in its constructor, so ownership can be
                  // handed over only afterwards. As its child, the lifecycle object is deleted
                  // together with the ticker.
                  lifecycle->setParent(ticker.get());
                  return ticker;
              });
          },
          [](ServiceLocator &locator) -> std::shared_ptr<void> { return locator.get<TimerTicker>(); } });
    rows.push_back(singleton<LiveActivityManager>("LiveActivityManager", {}, [](ServiceLocator &locator) {
        // Fetched at once, which works because the NotificationManager row comes first.
        return std::make_shared<LiveActivityManager>(locator.get<NotificationManager>());
    }));
    rows.push_back(singleton<TelegramBotManager>("TelegramBotManager", {}, [](ServiceLocator &locator) {
        TelegramBotManager::Dependencies dependencies;
        // Looked up on each call, since outside tests the settings are registered further down.
        dependencies.settings = [] { return locate<AppSettings>(); };
        dependencies.botLink = [] { return ServiceOrigins::value(QStringLiteral("TelegramBotLink")); };
        // The application is not shown yet when this row is added. The dialog's context is
        // therefore asked for when the dialog opens, through the captured ProgramApplication.
        dependencies.showDialog = [shown = ProgramApplication::of(locator)](QList<MDButtonInfo> buttons) {
            MessageDialogOptions options;
            options.imagePath = QStringLiteral(":/assets/images/onboarding/qv_bot.png");
            return showMessageDialog(shown->navigatorContext(), std::move(buttons),
                                     translate(QStringLiteral("telegram_bot_description")),
                                     translate(QStringLiteral("telegram_bot")), options);
        };
        dependencies.openLink = [](QString link) { LinksHelper::openLinkDetached(std::move(link), true); };
        return std::make_shared<TelegramBotManager>(std::move(dependencies));
    }));
    rows.push_back(singleton<UpdateManager>("UpdateManager", {}, make<UpdateManager>));
    rows.push_back(singleton<WidgetManager>("WidgetManager", {}, make<WidgetManager>));
    rows.push_back(singleton<FirebaseWrapper>("FirebaseWrapper", {}, make<FirebaseWrapper>));
    rows.push_back(singleton<FoldHelper>("FoldHelper", {}, make<FoldHelper>));
    rows.push_back(singleton<ShareIntentManager>("ShareIntentManager", {}, make<ShareIntentManager>));
    rows.push_back(singleton<XCallbackUrlManager>("XCallbackUrlManager", {}, [](ServiceLocator &locator) {
        // Works on the ProgramApplication registered above, which is filled once the application
        // is shown.
        return DeepLinksWiring::createManager(ProgramApplication::of(locator));
    }));
    rows.push_back(singleton<TeamWorkManager>("TeamWorkManager", {}, [](ServiceLocator &locator) {
        TeamWorkManager::Dependencies dependencies;
        // As with the bot manager, the callbacks put off every lookup until they are used, so the
        // row does not depend on the settings' place in the table.
        dependencies.settings = [] { return locate<AppSettings>(); };
        dependencies.pageLink = [] { return ServiceOrigins::value(QStringLiteral("TeamWorkLink")); };
        dependencies.isRuLocale = [] { return LocalizationHelper::isRuLocale(); };
        dependencies.showDialog = [shown = ProgramApplication::of(locator)](QList<MDButtonInfo> buttons) {
            return showTeamWorkDialog(shown->navigatorContext(), std::move(buttons),
                                      QStringLiteral(":/assets/images/popup/team_work_banner.svg"));
        };
        dependencies.openLink = [](QString link) { LinksHelper::openLinkDetached(std::move(link), true); };
        return std::make_shared<TeamWorkManager>(std::move(dependencies));
    }));
    // The database file; opened by the start-up.
    rows.push_back(singleton<DataSource>("DataSource", {}, make<DatabaseDataSource>));
    // Each lookup gives a new repository, but all of them work on the one DataSource registered
    // just above. The other repository rows follow the same pattern, so callers share the data and
    // not the repository object.
    rows.push_back(factory<TimingRepository>("TimingRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<TimingDataRepository>(locator.get<DataSource>());
    }));
    // AppSettings and DeviceSettings each have a second row further down for the other
    // environments. Exactly one row of each pair applies: with "test" this one is added and the
    // later one skipped, with "prod" the reverse. Rows in between must not fetch these settings
    // while they are being added.
    rows.push_back(singleton<AppSettings>("AppSettings", { test }, make<TestAppSettings>));
    rows.push_back(singleton<DeviceSettings>("DeviceSettings", { test }, [](ServiceLocator &) {
        return std::make_shared<TestDeviceSettings>(QStringLiteral("en_US"));
    }));
    rows.push_back(factory<SortingRepository>("SortingRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<SortingDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<ReminderRepository>("ReminderRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<ReminderDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<ChecklistRepository>("ChecklistRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<ChecklistDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<AiDialogRepository>("AiDialogRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<AiDialogDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<TaskRepository>("TaskRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<TaskDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<ProjectRepository>("ProjectRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<ProjectDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<ContextRepository>("ContextRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<ContextDataRepository>(locator.get<DataSource>());
    }));
    // Writes that belong together get their repositories from one transaction.
    rows.push_back(factory<TransactionRunner>("TransactionRunner", {}, [](ServiceLocator &locator) {
        return std::make_shared<DataTransactionRunner>(locator.get<DataSource>());
    }));
    // pending: SyncService (factory, every environment)
    rows.push_back(factory<SyncConfig>("SyncConfig", { test }, [](ServiceLocator &locator) {
        return std::make_shared<QVUnsecureSyncConfig>(locator.get<DataSource>());
    }));
    // The counterpart of the test row above. It also takes the credential store, and because both
    // are factories, every lookup builds a new configuration with a new store object over the
    // shared DataSource.
    rows.push_back(factory<SyncConfig>("SyncConfig", { dev, prod, prodWeb }, [](ServiceLocator &locator) {
        return std::make_shared<QVSecureSyncConfig>(locator.get<DataSource>(),
                                                    locator.get<QvSecureStorage>());
    }));
    // The server-corrected clock reads its difference from the sync configuration.
    rows.push_back(factory<ServerTimeDiffSource>("ServerTimeDiffSource", {}, [](ServiceLocator &locator) {
        // SyncConfig is a factory, so this is a newly made configuration seen through another
        // interface. The cast happens before the pointer is stored without its type, which keeps a
        // later lookup by ServerTimeDiffSource correct.
        return std::static_pointer_cast<ServerTimeDiffSource>(locator.get<SyncConfig>());
    }));
    // It may stand above the AppSettings row of the running program, because the settings are
    // fetched only when a client is looked up.
    rows.push_back(factory<AiClient>("AiClient", {}, [](ServiceLocator &locator) {
        return std::make_shared<PerplexityAiClient>(locator.get<AppSettings>());
    }));
    rows.push_back(factory<AiConfiguration>(
        "AiConfiguration", {}, [](ServiceLocator &) { return std::make_shared<AiServiceSettings>(); }));
    // The desktop keeps attachments in its application folder in every environment.
    rows.push_back(singleton<FileStorage>("FileStorage", {}, make<LocalFileStorage>));
    rows.push_back(factory<ResourceRepository>("ResourceRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<ResourceDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<FileFolderRepository>("FileFolderRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<FileFolderDataRepository>(locator.get<DataSource>());
    }));
    // From here on, the settings are registered in every environment, so the singleton rows below
    // may fetch them directly.
    rows.push_back(singleton<AppSettings>("AppSettings", { dev, prod, prodWeb }, make<SpAppSettings>));
    rows.push_back(factory<FolderRepository>("FolderRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<FolderDataRepository>(locator.get<DataSource>());
    }));
    rows.push_back(factory<EventRepository>("EventRepository", {}, [](ServiceLocator &locator) {
        return std::make_shared<EventDataRepository>(locator.get<DataSource>());
    }));
    // The program's client of the cloud API, kept open between requests. The application object
    // ends it when the program ends first.
    rows.push_back(singleton<QNetworkAccessManager>("QNetworkAccessManager", {}, [](ServiceLocator &) {
        // The unique pointer gives up the client, which from here has two possible owners: the
        // application object as its parent, and the shared pointer returned below.
        QNetworkAccessManager *client = getHttpClient().release();
        client->setParent(QCoreApplication::instance());
        // Whichever owner ends first deletes the client. If the application object does, the
        // QPointer turns null and the deleter deletes nothing; if the locator's last reference
        // goes first, the deleter frees the client and Qt removes it from its parent. The deleter
        // ignores its argument because that raw pointer may already be dangling.
        return std::shared_ptr<QNetworkAccessManager>(
            client, [alive = QPointer<QNetworkAccessManager>(client)](QNetworkAccessManager *) {
                delete alive.data();
            });
    }));
    // The synchronisation engine, also reached as the runner of the app-wide state holder.
    rows.push_back(singleton<SyncManager>("SyncManager", {}, [](ServiceLocator &locator) {
        // All of these are fetched while the row is added, so their rows must stay above. The
        // configuration is an object of the engine's own, since SyncConfig is a factory.
        SyncDependencies dependencies { .changes = locator.get<DataChangeNotifier>(),
                                        .dataSource = locator.get<DataSource>(),
                                        .syncConfig = locator.get<SyncConfig>(),
                                        .fileStorage = locator.get<FileStorage>(),
                                        .appSettings = locator.get<AppSettings>() };
        // The analytics come later in the table: found when an error is reported.
        dependencies.reportInternalError = [&locator](QString error, QString stack) {
            // The locator is captured by reference and asked at the time of the report, so it has
            // to outlive the engine. Fetching the analytics outside this function would throw, as
            // their row is the last.
            locator.get<AnalyticsManager>()->sendInternalAppErrorEvent(error, stack);
        };
        dependencies.appInfo = apiAppInfo(locator.get<QNetworkAccessManager>());
        return std::make_shared<SyncManager>(dependencies);
    }));
    // The same engine under a second key, not another one: both entries share ownership of one
    // object. The SyncManager row therefore has to come first.
    rows.push_back(singleton<SyncRunner>("SyncRunner", {}, [](ServiceLocator &locator) {
        return std::static_pointer_cast<SyncRunner>(locator.get<SyncManager>());
    }));
    // The one composition of the logout, for the account menu and the app-wide state holder.
    rows.push_back(factory<LogoutUseCase>("LogoutUseCase", {}, [](ServiceLocator &locator) {
        // Each lookup makes a new use case, but its steps act on shared singletons: one engine,
        // one ticker, one clipboard. Looking it up also makes the TimerTicker if nothing has asked
        // for it before.
        const std::shared_ptr<SyncRunner> sync = locator.get<SyncRunner>();
        return std::make_shared<LogoutUseCase>(LogoutUseCase::Steps {
            .logout = [sync]() -> QCoro::Task<> { co_await sync->logout(); },
            .updateTimer = [ticker = locator.get<TimerTicker>()] { return ticker->update(); },
            .clearClipboard = [clipboard = locator.get<ClipboardManager>()] { clipboard->clearClipboard(); },
        });
    }));
    rows.push_back(
        singleton<DeviceSettings>("DeviceSettings", { dev, prod, prodWeb }, [](ServiceLocator &locator) {
            // The settings are shared with the function below, which reads the language code on
            // each call, so a language chosen later is seen without registering again.
            const std::shared_ptr<AppSettings> settings = locator.get<AppSettings>();
            return std::make_shared<ProdDeviceSettings>(
                [settings] { return settings->currentAppLanguageCode(); });
        }));
    // Anonymous usage events; senders are added by its `init` in the start-up.
    rows.push_back(singleton<AnalyticsManager>("AnalyticsManager", {}, [](ServiceLocator &locator) {
        // Fetches the settings and a configuration while it is added, so it cannot move above
        // their rows.
        return std::make_shared<AnalyticsManager>(locator.get<AppSettings>(), locator.get<SyncConfig>(),
                                                  AppInfo::version());
    }));
    return rows;
}

} // namespace

// An empty list applies everywhere. With { dev, prod, prodWeb }, "prod" gives true and "test"
// gives false; the comparison is exact and case-sensitive.
bool ServiceRegistration::appliesTo(const QString &environment) const
{
    return environments.empty() ||
        std::find(environments.begin(), environments.end(), environment) != environments.end();
}

const std::vector<ServiceRegistration> &serviceRegistrations()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Building it creates no service, as the rows hold only functions.
    static const std::vector<ServiceRegistration> table = buildTable();
    return table;
}

void registerServices(ServiceLocator &locator, const QString &environment,
                      const std::vector<ServiceRegistration> &rows)
{
    // An unknown name is refused before the locator is changed. Without this check, the rows with
    // an empty list would still be added and the limited ones silently left out.
    if (environment != dev && environment != prod && environment != prodWeb && environment != test)
        throw QVException(QStringLiteral("Unknown environment: %1").arg(environment));
    locator.setEnvironment(environment);
    // The rows are added strictly in table order, which the singleton rows rely on. If two rows
    // that apply use the same type, the later one replaces the earlier. An exception from a row
    // stops the loop and leaves the rows before it registered.
    for (const ServiceRegistration &row : rows) {
        if (row.appliesTo(environment))
            row.add(locator);
    }
}

// Applies the full table to the process-wide locator. Nothing is dropped first: an existing
// registration stays until a row of the same type replaces it, so a clean start needs `reset`
// beforehand.
ServiceLocator &configureDependencies(const QString &environment)
{
    ServiceLocator &locator = ServiceLocator::instance();
    registerServices(locator, environment, serviceRegistrations());
    return locator;
}
