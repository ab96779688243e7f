#pragma once

#include "core/domain/settings/theme_mode_store.h"
#include "core/presentation/navigation/qv_route.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class AdaptiveTheme;
class AppErrorHandler;
class AppEventListener;
class AppProviders;
class AppRouter;
class AppWindowTrayListener;
class DScaffold;
class FeatureContext;
class HotkeyHandler;
class NavigationBloc;
struct AppState;
struct RowActionHandlers;

// The root of the application's interface, shown once the start-up is done. It makes the
// application-wide state holders (each on first read) and keeps them for the whole run, applies
// the light or dark theme, creates the one router, and shows the desktop frame with the router's
// screens below the application-wide listeners: the tray and window handling, the Ctrl+N shortcut,
// the logout and the errors of synchronisation runs.
class Application : public QWidget
{
    Q_OBJECT

public:
    // `features` is what the program's features contributed: the screens of the one router's route
    // table, and the frame's contents.
    Application(std::shared_ptr<const FeatureContext> features, std::optional<ThemeMode> savedThemeMode,
                bool needsShowOnboarding, QWidget *parent = nullptr);
    ~Application() override;

    bool needsShowOnboarding() const { return m_needsShowOnboarding; }
    AppProviders &providers() const { return *m_providers; }
    AdaptiveTheme &theme() const { return *m_theme; }
    AppRouter *router() const { return m_router; }
    DScaffold *scaffold() const { return m_scaffold; }
    // What the rows of this program's lists open: what the features contributed, and what the
    // program adds for itself (its file drops), carried in the application's widget environment.
    RowActionHandlers &rowActions() const { return *m_rowActions; }
    const FeatureContext &features() const { return *m_features; }

    // As a click on the app bar's create button; nothing where there is none.
    void openCreationMenu();

    // Carries `environment` for the application's widgets, and for the sheets and dialogs over its
    // window, which are children of the window rather than of the application.
    void carryEnvironment(WidgetEnvironment environment);

private:
    void provideStateHolders();
    // The widgets of the application find the navigation, the screens' back action and the route
    // menu in the environment carried on it.
    void carryNavigation(NavigationBloc *navigation);
    // The desktop frame follows the app-wide state: the status bar shows the synchronisation, the
    // chrome appears once the onboarding is done.
    void onAppState(const AppState &state);
    void handleLogout();

    std::shared_ptr<const FeatureContext> m_features;
    bool m_needsShowOnboarding;
    AppProviders *m_providers;
    AdaptiveTheme *m_theme;
    std::shared_ptr<RowActionHandlers> m_rowActions;
    AppRouter *m_router = nullptr;
    DScaffold *m_scaffold;
    AppWindowTrayListener *m_trayListener = nullptr;
    HotkeyHandler *m_hotkeys;
    AppEventListener *m_logoutListener;
    AppErrorHandler *m_errorHandler;
    bool m_stateOnboarding;
};
