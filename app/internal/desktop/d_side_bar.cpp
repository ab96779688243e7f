/*
 * Fills the side column from two item lists and ties each button to its item by position.
 * Navigation state flows in through refresh, which sets titles, labels and selection from the
 * location. Clicks flow out through openMain and openSecondary to the router, the shell or the
 * menu panel. The set of visited branches decides whether switching to a branch starts it afresh
 * or returns to where it was left.
 */
#include "internal/desktop/d_side_bar.h"

#include "core/common/localization/localization.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/d_navigation_helper.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/navigation/route_paths.h"
#include "internal/desktop/menu_panel.h"
#include "internal/desktop/navigation_button.h"

#include <QtWidgets/QVBoxLayout>

// The item's own route needs an exact match, while a related route matches as text anywhere in the
// location. A related route named "x" thus selects the item at "/x" as well as at "/a/x/5".
bool MainNavigationItem::isSelectedAt(const QString &location) const
{
    if (route.locationWith() == location)
        return true;
    for (const RoutePath &related : relatedRoutes) {
        if (location.contains(QLatin1Char('/') + related.name()))
            return true;
    }
    return false;
}

// An entry without a route, the menu button, is never shown as selected.
bool SecondaryNavigationItem::isSelectedAt(const QString &location) const
{
    return route && route->locationWith() == location;
}

// Built on each call so that the titles follow the current language. Position is what links an
// item to its button and to openMain, so order and length must not differ between calls.
QList<MainNavigationItem> mainNavigationItems()
{
    namespace P = RoutePaths;
    return {
        { DesktopIcon::ofGlyph(DesktopIcons::inboxGlyph),
          P::vornBox,
          {},
          translate(QStringLiteral("vorn_box_title")) },
        { DesktopIcon::of(DesktopIcons::calendarMonth),
          P::dailyPlan,
          {},
          translate(QStringLiteral("daily_plan_title")) },
        { DesktopIcon::of(DesktopIcons::gridView),
          P::projects,
          { P::folder, P::project },
          translate(QStringLiteral("projects_title")) },
        { DesktopIcon::ofGlyph(DesktopIcons::tagGlyph),
          P::contexts,
          { P::context, P::noContext, P::priorityContext },
          translate(QStringLiteral("contexts_title")) },
        { DesktopIcon::of(DesktopIcons::cloud),
          P::resourceDashboard,
          { P::resourceFiles, P::resourceImages, P::resourceAudioRecordings },
          translate(QStringLiteral("files")) },
    };
}

const QList<SecondaryNavigationItem> &secondaryNavigationItems()
{
    // This list can be built once because it holds text keys, not texts; refresh translates them.
    static const QList<SecondaryNavigationItem> items = {
        { DesktopIcon::of(DesktopIcons::timer), RoutePaths::timeTracker,
          QStringLiteral("time_tracker_title") },
        { DesktopIcon::of(DesktopIcons::star), RoutePaths::favorites, QStringLiteral("favorites") },
        { DesktopIcon::of(DesktopIcons::menu), std::nullopt, QStringLiteral("a11y_main_menu") },
    };
    return items;
}

DSideBar::DSideBar(AppRouter *router, NavigationBloc *navigation, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("DSideBar"));
    setFixedWidth(barWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 48, 0, 20);
    layout->setSpacing(0);

    const QList<MainNavigationItem> mainItems = mainNavigationItems();
    for (int index = 0; index < mainItems.size(); ++index) {
        if (index > 0)
            layout->addSpacing(20);
        // The callback captures the index rather than the item, since the list is a local that
        // ends with the constructor.
        auto *button = new NavigationButton(mainItems[index].icon, mainItems[index].title,
                                            [this, index] { openMain(index); });
        m_mainButtons.append(button);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    const QList<SecondaryNavigationItem> &secondaryItems = secondaryNavigationItems();
    for (int index = 0; index < secondaryItems.size(); ++index) {
        if (index > 0)
            layout->addSpacing(12);
        auto *button = new NavigationButton(secondaryItems[index].icon, std::nullopt,
                                            [this, index] { openSecondary(index); });
        m_secondaryButtons.append(button);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }

    if (navigation) {
        navigation->listen(this, [this](const NavigationState &state) {
            // The state also changes for other reasons, such as the tree being switched on or off,
            // and those need no refresh. The test stands here and not in refresh, which a language
            // change calls with the same location.
            if (state.location != m_location)
                refresh(state.location);
        });
        refresh(navigation->state().location);
    }
}

MenuPanel *DSideBar::menuPanel() const
{
    return m_menuPanel;
}

void DSideBar::refresh(const QString &location)
{
    // Kept for the refresh after a language change and for the menu panel, which marks its current
    // entry by it.
    m_location = location;
    const QList<MainNavigationItem> mainItems = mainNavigationItems();
    for (int index = 0; index < mainItems.size(); ++index) {
        m_mainButtons[index]->setTitle(mainItems[index].title);
        m_mainButtons[index]->setSelected(mainItems[index].isSelectedAt(location));
    }
    const QList<SecondaryNavigationItem> &secondaryItems = secondaryNavigationItems();
    for (int index = 0; index < secondaryItems.size(); ++index) {
        m_secondaryButtons[index]->setSelected(secondaryItems[index].isSelectedAt(location));
        m_secondaryButtons[index]->setAccessibleLabel(translate(secondaryItems[index].labelKey));
    }
}

void DSideBar::resizeEvent(QResizeEvent *event)
{
    // The main buttons get the height of the window, not of the bar, and are told again whenever
    // the bar is resized.
    const int windowHeight = window()->height();
    for (NavigationButton *button : std::as_const(m_mainButtons))
        button->setWindowHeight(windowHeight);
    QWidget::resizeEvent(event);
}

void DSideBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh(m_location);
    QWidget::changeEvent(event);
}

// With the set empty, the next openMain on each branch counts as a first visit.
void DSideBar::resetVisitedBranches()
{
    m_visitedBranches = {};
}

// Branch 0 is reached by location, so a click there leads straight to the item's own list. Any
// other branch is switched to through the shell, with a flag that asks for its initial page. The
// flag is true on the first visit and on a click while the branch is already current, and false on
// a return from elsewhere, which keeps the page the user left.
void DSideBar::openMain(int index)
{
    if (!m_router)
        return;
    const RoutePath route = mainNavigationItems().at(index).route;
    const int branch = DNavigationHelper::getBranchIndexBy(route.locationWith());
    if (branch == 0) {
        m_router->go(route.locationWith());
        return;
    }
    const bool firstVisit = !m_visitedBranches.contains(branch);
    const bool isCurrent = m_router->currentBranchIndex() == branch;
    m_router->shell()->goBranch(branch, firstVisit || isCurrent);
    // Recorded only after the switch, because the flag above depends on the branch not being in
    // the set yet.
    if (firstVisit) {
        QSet<int> visited = m_visitedBranches;
        visited.insert(branch);
        m_visitedBranches = visited;
    }
}

void DSideBar::openSecondary(int index)
{
    const SecondaryNavigationItem &item = secondaryNavigationItems().at(index);
    if (item.route) {
        if (m_router)
            m_router->go(item.route->locationWith());
        return;
    }
    // Opened on the window rather than the bar, so the layer is not confined to the narrow column.
    // The pointer is a QPointer and reads null once the panel is destroyed.
    m_menuPanel = MenuPanel::open(window(), m_router, m_location);
}
