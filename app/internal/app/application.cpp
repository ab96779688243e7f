/*
 * Puts the running interface together. The constructor registers the state holders, creates the
 * router, reads the holders so that they are made, and then builds the listeners and the desktop
 * frame that depend on them. Afterwards control comes from outside: app state changes reach the
 * frame through onAppState(), logout events through handleLogout(), and the frame's
 * synchronisation request goes back to the AppBloc as an event. The service locator must be filled
 * before an Application is made, because services are looked up throughout.
 */
#include "internal/app/application.h"

#include "core/common/device_settings.h"
#include "core/common/localization/localization_notifier.h"
#include "core/common/platform/firebase_wrapper.h"
#include "core/common/platform/update_manager.h"
#include "core/data/datasource/data_source.h"
#include "core/data/settings/preferences_theme_mode_store.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/sync/sync_runner.h"
#include "core/domain/usecases/logout_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/listeners/app_error_handler.h"
#include "core/presentation/listeners/app_event_listener.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/navigation/router_screen_navigation.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/clipboard/clipboard_manager.h"
#include "features/lists/common/list_row_actions.h"
#include "internal/app/adaptive_theme.h"
#include "internal/app/program_application.h"
#include "internal/app/shell_navigation.h"
#include "internal/app_routes.h"
#include "internal/desktop/create_button.h"
#include "internal/desktop/d_scaffold.h"
#include "internal/service_locator.h"
#include "internal/window/app_window_tray_listener.h"
#include "internal/window/hotkey_handler.h"
#include "internal/window/window_manager.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// The reference is meant for the duration of `action` only; callers must not keep it. An
// UpdateManager has to be registered.
void withUpdateManager(const std::function<void(UpdateManager &)> &action)
{
    action(*locate<UpdateManager>());
}

// The status of the folder or project that a page shows: creating objects is offered only inside
// one with the default status.
QCoro::Task<std::optional<QVObjectStatus>> objectStatus(QVObjectType type, QString uuid)
{
    const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
    // Any type other than folder is looked up as a project. An object that is not found gives no
    // status rather than a default one.
    if (type == QVObjectType::folder) {
        const std::optional<QVFolder> folder = co_await dataSource->getObject<QVFolder>(uuid);
        co_return folder ? std::optional(folder->objectStatus) : std::nullopt;
    }
    const std::optional<QVProject> project = co_await dataSource->getObject<QVProject>(uuid);
    co_return project ? std::optional(project->objectStatus) : std::nullopt;
}

// Made first, so that the holders made while the application is put together find them.
AppProviders *attachedToProgram(AppProviders *providers)
{
    locate<ProgramApplication>()->attach(providers);
    return providers;
}

// The app-wide state holder's services, from the registrations; what is not registered stays empty.
AppBlocDependencies appBlocDependencies()
{
    AppBlocDependencies dependencies;
    // The lookups sit inside closures, so a service is fetched when the state holder first needs
    // it, not when this structure is filled. Only the change notifier is looked up right away.
    dependencies.syncManager = [] { return locate<SyncRunner>(); };
    dependencies.syncConfig = [] { return locate<SyncConfig>(); };
    dependencies.appSettings = [] { return locate<AppSettings>(); };
    dependencies.fetchDeviceSettings = []() -> QCoro::Task<> {
        // The local pointer lives in the coroutine's frame and keeps the settings alive until the
        // fetch has ended; the closures below do the same.
        const std::shared_ptr<DeviceSettings> settings = locate<DeviceSettings>();
        co_await settings->fetch();
    };
    dependencies.updateCrashReportUser = []() -> QCoro::Task<> {
        const std::shared_ptr<FirebaseWrapper> crashReports = locate<FirebaseWrapper>();
        co_await crashReports->setUser(QString());
    };
    dependencies.logoutUser = []() -> QCoro::Task<bool> {
        // The registered composition of the logout steps, shared with the account menu.
        const std::shared_ptr<LogoutUseCase> logout = locate<LogoutUseCase>();
        co_return co_await logout->call();
    };
    dependencies.clipboardHasObject = [] { return locate<ClipboardManager>()->hasObject(); };
    dependencies.changes = locate<DataChangeNotifier>();
    return dependencies;
}

} // namespace

// The initialisers run in the order the members are declared, and later ones rely on earlier ones:
// the providers are attached to the program before the theme is made, and the row actions are
// copied out of `m_features`. As a copy, the program can add its own handlers without changing
// what the features contributed.
Application::Application(std::shared_ptr<const FeatureContext> features,
                         std::optional<ThemeMode> savedThemeMode, bool needsShowOnboarding, QWidget *parent)
    : QWidget(parent)
    , m_features(std::move(features))
    , m_needsShowOnboarding(needsShowOnboarding)
    , m_providers(attachedToProgram(new AppProviders(this)))
    , m_theme(new AdaptiveTheme(savedThemeMode, std::make_shared<PreferencesThemeModeStore>(), this))
    , m_rowActions(std::make_shared<RowActionHandlers>(*m_features->rowActionHandlers()))
{
    setObjectName(QStringLiteral("Application"));
    setAutoFillBackground(true);
    // The theme is in effect for every widget of the window and the windows they own.
    m_theme->holder().carry(this);
    withUpdateManager([](UpdateManager &updates) { updates.initialize(); });
    // Only registers how the holders are made. The reads below make them, so the router can still
    // be created in between.
    provideStateHolders();

    // The one router of the run: later rebuilds (a new language, a new theme) keep its pages.
    m_router = AppRouter::createNewRouter(AppRoutes::branches(*m_features), needsShowOnboarding, this);
    // Normally this first read makes the holder, with the router already in place.
    NavigationBloc *navigation = m_providers->read<NavigationBloc>();
    // If something read the holder earlier, while `m_router` was still null, it was made without a
    // router and has to be given this one now.
    if (navigation->router() != m_router)
        navigation->followRouter(m_router);
    carryNavigation(navigation);

    AppBloc *appBloc = m_providers->read<AppBloc>();
    m_stateOnboarding = appBloc->state().needsShowOnboarding;
    // Without a window manager there is no tray handling, and `m_trayListener` stays null.
    if (WindowManager *windowManager = WindowManager::instance()) {
        m_trayListener = new AppWindowTrayListener(windowManager, this);
        connect(&LocalizationNotifier::instance(), &LocalizationNotifier::localeChanged, m_trayListener,
                &AppWindowTrayListener::updateLocale);
    }
    m_hotkeys = new HotkeyHandler(
        this, [this] { openCreationMenu(); }, this);
    m_logoutListener = new AppEventListener(
        appBloc, { QVAppEvent::logout }, [this] { handleLogout(); }, this);
    // The handler gets a guarded pointer to the router, so a call that comes after the router has
    // gone does nothing.
    m_errorHandler = new AppErrorHandler(
        appBloc, this,
        [router = QPointer(m_router)] {
            if (router)
                router->go(QStringLiteral("/"));
        },
        this);

    m_scaffold =
        new DScaffold(m_router, navigation, locate<DeviceSettings>(), m_features->navigationContent(), this);
    m_scaffold->setNeedsShowOnboarding(needsShowOnboarding);
    // The frame is given the state as it stands, since the AppBloc was made further up and may
    // have moved on already; the listener then brings the later states.
    m_scaffold->setSyncState(appBloc->state().isSyncActive, appBloc->state().lastSyncDate);
    appBloc->listen(this, [this](const AppState &state) { onAppState(state); });
    // Asked for by the user: its failure is shown.
    connect(m_scaffold, &DScaffold::syncRequested, appBloc,
            [appBloc] { appBloc->add(AppEvent::syncRequested(false, false)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scaffold);
}

// Pairs with initialize() in the constructor. It runs before the child objects are deleted, so the
// state holders and the frame still exist at this point.
Application::~Application()
{
    withUpdateManager([](UpdateManager &updates) { updates.deinitialize(); });
}

// Each factory runs at the first read of its type, and the holder it makes is a child of the
// providers, so it lives as long as they do. The AppBloc gets its init event while being made, so
// whoever reads it first also starts it. The NavigationBloc's factory looks at `m_router` when it
// runs, not when it is registered, and copes with a router that does not exist yet.
void Application::provideStateHolders()
{
    m_providers->provide<AppBloc>([](AppProviders &providers) {
        auto *bloc = new AppBloc(appBlocDependencies(), &providers);
        bloc->add(AppEvent::init());
        return bloc;
    });
    m_providers->provide<NavigationBloc>([this](AppProviders &providers) {
        auto *bloc = new NavigationBloc(m_router ? m_router->rootNavigatorObserver() : nullptr, m_router,
                                        objectStatus, locate<DataChangeNotifier>().get(), &providers);
        // The visibility service depends on the navigation state, so it is tied to the holder as
        // soon as there is one.
        if (RouteVisibilityService *visibility = ShellNavigation::routeVisibility())
            visibility->initialize(bloc);
        return bloc;
    });
}

void Application::carryNavigation(NavigationBloc *navigation)
{
    // Starts from what already applies to this widget and replaces single entries, so anything
    // carried from outside is kept.
    WidgetEnvironment environment = WidgetEnvironment::of(this);
    environment.navigation = navigation;
    const FeatureContext &features = *m_features;
    environment.inspectorContent = features.inspectorContent();
    environment.listOverlay = features.listOverlay();
    environment.gridPasteLayer = features.gridPasteLayer();
    environment.rowActions = m_rowActions;
    environment.datesRow = features.datesRow();
    // Must come after the router and the navigation holder are made, as it takes both. Opening a
    // task goes through the list rows' own action, so a screen shows the same card as a click on a
    // row.
    environment.screenNavigation = std::make_shared<RouterScreenNavigation>(
        m_router, navigation, [](QWidget *context, std::optional<QDateTime> day, QString task) {
            ListRowActions::showTaskCard(context, std::move(day), std::move(task));
        });
    environment.routeMenu = features.routeMenu();
    carryEnvironment(std::move(environment));
}

// When the application sits inside another window, that window gets the environment merged with
// its own; when it is itself the window, one carry is enough. The merge uses a copy because the
// original is moved to the application afterwards.
void Application::carryEnvironment(WidgetEnvironment environment)
{
    if (QWidget *top = window(); top != this) {
        // Over what the window carries already (the root view's pull source).
        WidgetEnvironment over = environment;
        WidgetEnvironment::carry(top, WidgetEnvironment::merged(std::move(over), WidgetEnvironment::of(top)));
    }
    WidgetEnvironment::carry(this, std::move(environment));
}

// Runs on every reported app state. The synchronisation display is refreshed each time, the
// onboarding only when frame and state disagree. The flag and the visible chrome should be
// opposites, so equal values mean a mismatch: flag false with the chrome hidden is false == false,
// and the frame is told that onboarding is over. Flag false with the chrome shown changes nothing.
void Application::onAppState(const AppState &state)
{
    m_scaffold->setSyncState(state.isSyncActive, state.lastSyncDate);
    // Against what the frame shows: the holder may never have seen the flag on (a first read that
    // failed), and its end must still bring the chrome.
    if (state.needsShowOnboarding == m_scaffold->isChromeShown()) {
        m_stateOnboarding = state.needsShowOnboarding;
        m_scaffold->setNeedsShowOnboarding(m_stateOnboarding);
    }
}

// The leading `::` picks the free function from the create button. Without it the name would find
// this method and call itself without end.
void Application::openCreationMenu()
{
    ::openCreationMenu();
}

void Application::handleLogout()
{
    m_scaffold->handleLogout();
}
