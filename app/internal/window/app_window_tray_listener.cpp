/*
 * Keeps the program reachable through a tray icon while its main window is hidden. The window
 * manager holds back a close and signals it; this listener then hides the window, or ends the
 * program where there is no tray. Clicks on the icon and the menu go back to the same manager,
 * which is checked before each use because it may be gone first.
 */
#include "internal/window/app_window_tray_listener.h"

#include "core/common/localization/localization.h"
#include "internal/window/window_manager.h"

#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

namespace {
AppWindowTrayListener::TrayAvailability &defaultTrayAvailability()
{
    static AppWindowTrayListener::TrayAvailability check;
    return check;
}
} // namespace

// Reaches only listeners constructed afterwards, since the constructor copies the function it
// settles on.
void AppWindowTrayListener::setDefaultTrayAvailability(TrayAvailability isTrayAvailable)
{
    defaultTrayAvailability() = std::move(isTrayAvailable);
}

AppWindowTrayListener::AppWindowTrayListener(WindowManager *windowManager, QObject *parent,
                                             TrayAvailability isTrayAvailable)
    : QObject(parent)
    , m_windowManager(windowManager)
    , m_isTrayAvailable(isTrayAvailable ? std::move(isTrayAvailable)
                            : defaultTrayAvailability()
                            ? defaultTrayAvailability()
                            : TrayAvailability(&QSystemTrayIcon::isSystemTrayAvailable))
    , m_trayIcon(new QSystemTrayIcon(this))
{
    connect(m_windowManager, &WindowManager::closeRequested, this, &AppWindowTrayListener::onCloseRequested);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            onTrayIconMouseDown();
    });
    // Without holding up the first display of the window.
    QTimer::singleShot(0, this, &AppWindowTrayListener::setUp);
}

// The menu is a member and dies before the base class deletes the icon, its child. Detaching it
// first keeps the icon from holding a deleted menu.
AppWindowTrayListener::~AppWindowTrayListener()
{
    m_trayIcon->setContextMenu(nullptr);
}

void AppWindowTrayListener::setUp()
{
    if (m_windowManager)
        m_windowManager->setPreventClose(true);
    m_trayIcon->setIcon(QIcon(iconPath).pixmap(iconSize, iconSize));
    updateLocale(Localization::locale());
    if (m_isTrayAvailable())
        m_trayIcon->show();
}

// Availability is asked again here, as a tray missing at `setUp` may have appeared since. For that
// case the icon is shown before the window hides.
void AppWindowTrayListener::onCloseRequested()
{
    if (!m_windowManager)
        return;
    if (!m_isTrayAvailable()) {
        // Nothing would bring the window back or end the program: closing ends it.
        m_windowManager->destroy();
        return;
    }
    // The process keeps running (and synchronising) with the window hidden.
    m_trayIcon->show();
    m_windowManager->hide();
}

void AppWindowTrayListener::updateLocale(const QString &locale)
{
    // Before the first build the optional is empty and equals no string, so even an empty locale
    // gets a menu.
    if (m_menuLocale == locale)
        return;
    m_menuLocale = locale;
    buildMenu();
}

void AppWindowTrayListener::buildMenu()
{
    auto menu = std::make_unique<QMenu>();
    const struct
    {
        const QString &id;
        const char *labelKey;
    } entries[] = { { openEntry, "tray_open" }, { exitEntry, "tray_exit" } };
    for (const auto &entry : entries) {
        QAction *action = menu->addAction(translate(QString::fromLatin1(entry.labelKey)));
        action->setData(entry.id);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { onTrayMenuItemClick(id); });
    }
    // `setContextMenu` takes no ownership. The icon is given the new menu before the assignment
    // below destroys the old one.
    m_trayIcon->setContextMenu(menu.get());
    m_menu = std::move(menu);
}

void AppWindowTrayListener::onTrayIconMouseDown()
{
    if (m_windowManager)
        m_windowManager->show();
}

void AppWindowTrayListener::onTrayMenuItemClick(const QString &entryId)
{
    if (!m_windowManager)
        return;
    if (entryId == openEntry)
        m_windowManager->show();
    else if (entryId == exitEntry)
        m_windowManager->destroy();
}
