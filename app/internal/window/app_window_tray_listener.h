#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class WindowManager;

// The desktop's way of keeping the application around: closing the main window only hides it, the
// tray icon brings it back, and the tray menu's "exit" ends the program.
//
// Where the desktop has no notification area there is no icon and no menu to end the program
// from, so closing the window ends it.
class AppWindowTrayListener : public QObject
{
    Q_OBJECT

public:
    // The ids of the tray menu's entries.
    static inline const QString openEntry = QStringLiteral("open");
    static inline const QString exitEntry = QStringLiteral("exit");
    // The icon of the notification area, drawn at 18 logical pixels.
    static inline const QString iconPath = QStringLiteral(":/assets/icons/app/app_icon.ico");
    static constexpr int iconSize = 18;

    // Whether the desktop has a notification area, asked at each close request.
    using TrayAvailability = std::function<bool()>;

    // Test seam: the answer used where no `isTrayAvailable` is given (empty: the platform's).
    static void setDefaultTrayAvailability(TrayAvailability isTrayAvailable);

    // Without `isTrayAvailable` the default above is asked, else the platform.
    explicit AppWindowTrayListener(WindowManager *windowManager, QObject *parent = nullptr,
                                   TrayAvailability isTrayAvailable = {});
    ~AppWindowTrayListener() override;

    // Rebuilds the tray menu when the interface language differs from the one it was built for.
    void updateLocale(const QString &locale);

    // The tray menu as it is now (its entries carry their ids as data).
    QMenu *menu() const { return m_menu.get(); }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }

    // The reactions to the tray: a left click on the icon, and a chosen menu entry (an id that
    // belongs to no entry does nothing). A right click opens the menu: the platform does that.
    void onTrayIconMouseDown();
    void onTrayMenuItemClick(const QString &entryId);

private:
    void setUp();
    void onCloseRequested();
    void buildMenu();

    QPointer<WindowManager> m_windowManager;
    TrayAvailability m_isTrayAvailable;
    QSystemTrayIcon *m_trayIcon;
    std::unique_ptr<QMenu> m_menu;
    std::optional<QString> m_menuLocale;
};
