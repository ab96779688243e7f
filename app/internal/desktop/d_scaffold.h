#pragma once

#include "core/presentation/desktop/d_navigation_bar.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppRouter;
class DAppBar;
class DSideBar;
class DStatusBar;
class DeviceSettings;
class NavigationBloc;
class QHBoxLayout;
class QVBoxLayout;

// The desktop frame around every screen: the side bar on the left, the app bar on top, the status
// bar at the bottom and, in the middle, the router's navigation shell with the floating
// active-timer panel over it. During the onboarding the frame shows only the shell.
//
// The root view creates it once with the router, the app-wide navigation state holder and the
// device settings (the status bar's date patterns), and forwards the app-wide state through the
// setters.
class DScaffold : public QWidget
{
    Q_OBJECT

public:
    // Windows wider than this share the side panels as the user chose; narrower ones show one.
    static constexpr int manualPanelsMinWidth = 1001;

    // `navigationContent` fills the tree panel of each branch that has one.
    DScaffold(AppRouter *router, NavigationBloc *navigation,
              std::shared_ptr<const DeviceSettings> deviceSettings,
              DNavigationBar::ContentBuilder navigationContent, QWidget *parent = nullptr);

    // The chrome is shown while the onboarding is not (it is shown until told otherwise).
    void setNeedsShowOnboarding(bool needsShowOnboarding);
    bool isChromeShown() const { return m_chromeShown; }

    // The status bar's state: a synchronisation running, the date of the last finished one.
    void setSyncState(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate);

    // The floating panel of the running timing; shown while a timing runs, except on the time
    // tracker screen.
    void setActiveTimingWidget(QWidget *widget);
    // A panel made anew, over the body, each time a timing becomes active and removed when it ends;
    // it places itself. Replaces a widget given before.
    void setActiveTimingFactory(std::function<QWidget *(QWidget *area)> factory);
    void setTimingActive(bool isTimingActive);
    bool isActiveTimingShown() const;

    // After a logout: the tree branches go back to their first page, the history is emptied, the
    // side bar forgets the branches it opened and the tree panels are built anew.
    void handleLogout();

    // None while the chrome is hidden.
    DSideBar *sideBar() const;
    DAppBar *appBar() const;
    DStatusBar *statusBar() const;
    QWidget *body() const { return m_body; }

    // The frame's stops for Tab, in order: the side bar, the app bar, the content, the inspector
    // panels, the status bar; inside each region in the window's own focus order.
    QList<QWidget *> tabOrder() const;

Q_SIGNALS:
    // The status bar was clicked.
    void syncRequested();
    // The app bar's search field, relayed for the app-wide search (see DAppBar).
    void searchTextChanged(const QString &text);
    void searchDataRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int regionOf(const QWidget *widget) const;
    void goInHistory(bool forward);
    void buildChrome();
    void removeChrome();
    // What the router's shell does on every build: tells the navigation state holder the panel
    // mode for the window's width and places the active-timer panel.
    void onShellBuild();
    void placeActiveTiming();
    // Reports the dialogs of the window's layer navigator to the router's observer.
    void observeDialogs();

    QPointer<AppRouter> m_router;
    QPointer<NavigationBloc> m_navigation;
    std::shared_ptr<const DeviceSettings> m_deviceSettings;
    QHBoxLayout *m_row;
    QVBoxLayout *m_page;
    QWidget *m_body;
    QPointer<DSideBar> m_sideBar;
    QPointer<DAppBar> m_appBar;
    QPointer<DStatusBar> m_statusBar;
    QPointer<QWidget> m_activeTiming;
    std::function<QWidget *(QWidget *area)> m_activeTimingFactory;
    QPointer<QObject> m_observedNavigator;
    bool m_chromeShown = false;
    bool m_isTimingActive = false;
    bool m_isSyncActive = false;
    std::optional<QDateTime> m_lastSyncDate;
};
