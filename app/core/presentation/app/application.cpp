/*
 * Builds the root widget: the state holders and the theme, then the listeners, and last a
 * placeholder as the first shell. Requests for the creation menu, a logout or a location are
 * forwarded to the current shell, and are dropped when it does not implement `ShellContent`, as
 * the placeholder does not.
 */
#include "core/presentation/app/application.h"

#include "core/common/localization/localization_notifier.h"
#include "core/common/platform/update_manager.h"
#include "core/common/service_locator.h"
#include "core/presentation/app/adaptive_theme.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app/placeholder_shell.h"
#include "core/presentation/app/shell_content.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/listeners/app_error_handler.h"
#include "core/presentation/listeners/app_event_listener.h"
#include "core/presentation/window/app_window_tray_listener.h"
#include "core/presentation/window/hotkey_handler.h"
#include "core/presentation/window/window_manager.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// The update manager is optional: where none is registered, the action is skipped.
void withUpdateManager(const std::function<void(UpdateManager &)> &action)
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (locator.isRegistered<UpdateManager>())
        action(*locator.get<UpdateManager>());
}

} // namespace

Application::Application(std::optional<ThemeMode> savedThemeMode, bool needsShowOnboarding, QWidget *parent)
    : QWidget(parent)
    , m_needsShowOnboarding(needsShowOnboarding)
    , m_providers(new AppProviders(this))
    , m_theme(new AdaptiveTheme(savedThemeMode, std::make_shared<ThemeModeStore>(), this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("Application"));
    setAutoFillBackground(true);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    withUpdateManager([](UpdateManager &updates) { updates.initialize(); });

    // Only stores the recipe. The init event is added at creation, so whichever reader comes first
    // gets a holder that is already loading its stored values.
    m_providers->provide<AppBloc>([](AppProviders &providers) {
        auto *bloc = new AppBloc(AppBloc::servicesFromLocator(), &providers);
        bloc->add(AppEvent::init());
        return bloc;
    });

    if (WindowManager *windowManager = WindowManager::instance()) {
        m_trayListener = new AppWindowTrayListener(windowManager, this);
        connect(&LocalizationNotifier::instance(), &LocalizationNotifier::localeChanged, m_trayListener,
                &AppWindowTrayListener::updateLocale);
    }
    m_hotkeys = new HotkeyHandler(
        this, [this] { openCreationMenu(); }, this);
    // This read creates the AppBloc right away, so its recipe must have been provided before;
    // otherwise the read throws.
    m_logoutListener = new AppEventListener(
        m_providers->read<AppBloc>(), { QVAppEvent::logout }, [this] { handleLogout(); }, this);

    setShell(new PlaceholderShell(needsShowOnboarding));
}

Application::~Application()
{
    // Child objects are deleted after this body, so the providers and listeners still exist while
    // updates are shut down.
    withUpdateManager([](UpdateManager &updates) { updates.deinitialize(); });
}

void Application::setShell(QWidget *shell)
{
    // Deleted from the event loop, so that a shell may be replaced from within one of its own
    // handlers. Pass a new widget, not the current shell, which is scheduled for deletion here.
    if (m_shell)
        m_shell->deleteLater();
    m_shell = shell;
    // Adding it to the layout makes this widget the parent and so the owner of the shell.
    m_layout->addWidget(shell);
}

void Application::openCreationMenu()
{
    // `ShellContent` is no QObject, hence the dynamic_cast; it also gives null when the shell has
    // been destroyed and the QPointer cleared.
    if (auto *content = dynamic_cast<ShellContent *>(m_shell.data()))
        content->openCreationMenu();
}

void Application::handleLogout()
{
    if (auto *content = dynamic_cast<ShellContent *>(m_shell.data()))
        content->handleLogout();
}

void Application::showStartLocation()
{
    if (auto *content = dynamic_cast<ShellContent *>(m_shell.data()))
        content->goTo(QStringLiteral("/"));
}
