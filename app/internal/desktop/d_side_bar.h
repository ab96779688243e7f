#pragma once

#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/navigation/route_path.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <optional>

class AppRouter;
class NavigationBloc;
class NavigationButton;
class MenuPanel;

// One of the five main entries of the side bar.
struct MainNavigationItem
{
    DesktopIcon icon;
    RoutePath route;
    QList<RoutePath> relatedRoutes;
    QString title;

    // Selected on its own location, or on any location that contains a related route.
    bool isSelectedAt(const QString &location) const;
};

// One of the three entries at the bottom of the side bar; the one without a route opens the menu.
struct SecondaryNavigationItem
{
    DesktopIcon icon;
    std::optional<RoutePath> route;
    // The key of the text that names the icon-only button for screen readers.
    QString labelKey;

    bool isSelectedAt(const QString &location) const;
};

// The five main items, with titles translated now.
QList<MainNavigationItem> mainNavigationItems();
const QList<SecondaryNavigationItem> &secondaryNavigationItems();

// The fixed column on the left of the desktop frame: switches between the main lists and the
// branches of the navigation shell and opens the menu of the secondary screens.
class DSideBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barWidth = 100;

    DSideBar(AppRouter *router, NavigationBloc *navigation, QWidget *parent = nullptr);

    const QList<NavigationButton *> &mainButtons() const { return m_mainButtons; }
    const QList<NavigationButton *> &secondaryButtons() const { return m_secondaryButtons; }
    const QSet<int> &visitedBranches() const { return m_visitedBranches; }
    // The menu panel while it is open.
    MenuPanel *menuPanel() const;

    // After a logout the first switch to each branch shows its initial list again.
    void resetVisitedBranches();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh(const QString &location);
    void openMain(int index);
    void openSecondary(int index);

    QPointer<AppRouter> m_router;
    QPointer<NavigationBloc> m_navigation;
    QList<NavigationButton *> m_mainButtons;
    QList<NavigationButton *> m_secondaryButtons;
    QSet<int> m_visitedBranches;
    QString m_location;
    QPointer<MenuPanel> m_menuPanel;
};
