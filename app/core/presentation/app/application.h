#pragma once

#include "core/presentation/app/theme_mode_store.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class AdaptiveTheme;
class AppErrorHandler;
class AppEventListener;
class AppProviders;
class AppWindowTrayListener;
class HotkeyHandler;
class QVBoxLayout;

// The root of the application's interface, shown once the start-up is done. It makes the
// application-wide state holders (each on first read) and keeps them for the whole run, applies
// the light or dark theme, and shows the shell — the routed screens — below the application-wide
// listeners: the tray and window handling, the Ctrl+N shortcut, the logout and the errors of
// synchronisation runs.
class Application : public QWidget
{
    Q_OBJECT

public:
    Application(std::optional<ThemeMode> savedThemeMode, bool needsShowOnboarding, QWidget *parent = nullptr);
    ~Application() override;

    bool needsShowOnboarding() const { return m_needsShowOnboarding; }
    AppProviders &providers() const { return *m_providers; }
    AdaptiveTheme &theme() const { return *m_theme; }

    // The content below the listeners; a placeholder until the routed screens replace it. A shell
    // that is also a `ShellContent` receives Ctrl+N and the logout.
    QWidget *shell() const { return m_shell; }
    void setShell(QWidget *shell);

    void openCreationMenu();

private:
    void handleLogout();
    void showStartLocation();

    bool m_needsShowOnboarding;
    AppProviders *m_providers;
    AdaptiveTheme *m_theme;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_shell;
    AppWindowTrayListener *m_trayListener = nullptr;
    HotkeyHandler *m_hotkeys;
    AppEventListener *m_logoutListener;
    AppErrorHandler *m_errorHandler;
};
