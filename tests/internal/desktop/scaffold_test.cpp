/*
 * Checks how the scaffold puts the chrome, the pages and the floating timer together, and how that
 * changes with onboarding, window width, location, logout and language. The tests change one input
 * through the scaffold, the router, the bloc or the locale, and then look at the widgets and the
 * navigation state, with settle() in between where the bloc has to catch up. Bars and tree panels
 * can be taken away or replaced on the way, so the tests ask the scaffold or the column for them
 * again after such a change.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/desktop/d_navigation_bar.h"
#include "core/presentation/desktop/d_status_bar.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/navigation/placeholder_screen.h"
#include "desktop_fixture.h"
#include "internal/desktop/app_bar_search_field.h"
#include "internal/desktop/create_button.h"
#include "internal/desktop/d_app_bar.h"
#include "internal/desktop/d_side_bar.h"
#include "internal/desktop/hideable_nav_bar.h"
#include "internal/desktop/menu_panel.h"
#include "internal/desktop/navigation_button.h"
#include "internal/desktop/panel_container.h"

#include <QtWidgets/QLabel>

namespace {

using ScaffoldTest = DesktopFixture;

TEST_F(ScaffoldTest, DuringTheOnboardingOnlyThePagesAreShown)
{
    int opened = 0;
    // Counts openings in place of showing a menu. The counter is a local variable, so the opener
    // is emptied at the end of the test.
    CreateButton::setMenuOpener([&opened](QWidget *, const QString &) { ++opened; });
    // Set before the onboarding hides the status bar. The text checked at the end shows that the
    // state outlives the bar.
    scaffold->setSyncState(true, std::nullopt);

    scaffold->setNeedsShowOnboarding(true);
    settle();
    // During the onboarding the getters return null, so the bars are absent and not merely hidden,
    // while the router's shell stays visible.
    EXPECT_FALSE(scaffold->sideBar());
    EXPECT_FALSE(scaffold->appBar());
    EXPECT_FALSE(scaffold->statusBar());
    EXPECT_TRUE(router->shell()->isVisible());
    openCreationMenu();
    EXPECT_EQ(opened, 0);

    scaffold->setNeedsShowOnboarding(false);
    settle();
    // These are assertions because the pointers are used right below; a null one has to end the
    // test here.
    ASSERT_TRUE(scaffold->sideBar());
    ASSERT_TRUE(scaffold->appBar());
    ASSERT_TRUE(scaffold->statusBar());
    EXPECT_TRUE(scaffold->sideBar()->isVisible());
    EXPECT_EQ(scaffold->statusBar()->text(), "Synchronizing...");
    openCreationMenu();
    EXPECT_EQ(opened, 1);
    CreateButton::setMenuOpener({});
}

TEST_F(ScaffoldTest, TheWindowWidthDecidesThePanelMode)
{
    // The limit belongs to the automatic mode: 1000 is still automatic and 1001 is manual. The
    // order makes each width after the first switch the mode, so a value left over from the
    // previous step cannot pass.
    const QList<std::pair<int, PanelNavigationMode>> cases = {
        { 1000, PanelNavigationMode::automatic },
        { 1001, PanelNavigationMode::manual },
        { 900, PanelNavigationMode::automatic },
        { 1400, PanelNavigationMode::manual },
    };
    for (const auto &[width, mode] : cases) {
        resizeWindow(width, 800);
        EXPECT_EQ(state().panelNavigationMode, mode) << width;
    }
}

TEST_F(ScaffoldTest, TheTimerPanelFloatsOverEveryScreenButTheTimeTracker)
{
    auto *timer = new QLabel(QStringLiteral("00:12:04"));
    scaffold->setActiveTimingWidget(timer);
    // The panel needs two things, an active timing and a screen other than the time tracker.
    // Handing over the widget alone shows nothing.
    EXPECT_FALSE(scaffold->isActiveTimingShown());
    scaffold->setTimingActive(true);
    EXPECT_TRUE(scaffold->isActiveTimingShown());
    EXPECT_TRUE(scaffold->body()->rect().contains(timer->geometry()));

    go("/time_tracker");
    EXPECT_FALSE(scaffold->isActiveTimingShown());
    // Timing was never switched off, so leaving the time tracker is enough to bring the panel
    // back.
    go("/projects");
    EXPECT_TRUE(scaffold->isActiveTimingShown());
    scaffold->setTimingActive(false);
    EXPECT_FALSE(scaffold->isActiveTimingShown());
}

TEST_F(ScaffoldTest, TreeBranchesShowTheirPagesBesideTheTreeColumn)
{
    // Branch 0, where the fixture starts, has no tree column.
    EXPECT_FALSE(router->navigator(0)->parentWidget()->findChild<HideableNavBar *>());
    const QList<std::pair<QString, DNavigationBarType>> branches = {
        { "/projects", DNavigationBarType::project },
        { "/contexts", DNavigationBarType::context },
        { "/resource_dashboard", DNavigationBarType::fileFolder },
    };
    for (const auto &[location, type] : branches) {
        go(location);
        auto *panel =
            qobject_cast<PanelContainer *>(router->navigator(router->currentBranchIndex())->parentWidget());
        ASSERT_TRUE(panel) << location.toStdString();
        EXPECT_EQ(panel->type(), type);
        EXPECT_TRUE(panel->navigator()->topPage()->isVisible());
        // The column takes a quarter of the window: 1280 / 4 = 320.
        EXPECT_EQ(panel->treeColumn()->width(), window->width() / 4);
    }

    go("/projects");
    auto *column = qobject_cast<PanelContainer *>(router->navigator(1)->parentWidget())->treeColumn();
    DNavigationBar *tree = column->navigationBar();
    bloc->add(NBToggleShowTreeNavigationEvent {});
    settle();
    // Collapsing sets the width to zero but keeps the same navigation bar, so opening the column
    // again does not need a new one.
    EXPECT_EQ(column->width(), 0);
    EXPECT_EQ(column->navigationBar(), tree); // kept while collapsed
    bloc->add(NBToggleShowTreeNavigationEvent {});
    // resizeWindow() also settles, which covers the toggle event just added. The reopened column
    // must follow the new width, 1600 / 4 = 400, and not return to 320.
    resizeWindow(1600, 900);
    EXPECT_EQ(column->width(), 400);
}

TEST_F(ScaffoldTest, LogoutResetsTheTreeBranchesTheHistoryAndTheTreePanels)
{
    go("/projects");
    auto pushed = router->push("/project/p1/1");
    settle();
    auto *column = qobject_cast<PanelContainer *>(router->navigator(1)->parentWidget())->treeColumn();
    // A QPointer turns null when its object is deleted. A plain pointer could equal the new bar by
    // chance if the memory were used again.
    const QPointer<DNavigationBar> before = column->navigationBar();

    scaffold->handleLogout();
    settle();
    // The pushed project page is gone and the branch is back to its root list.
    EXPECT_EQ(router->navigator(1)->locations(), QStringList { "/projects" });
    EXPECT_FALSE(state().canGoBack);
    EXPECT_NE(column->navigationBar(), before.data());
    // With no branch marked as visited, the next click on a side bar item shows the root list
    // instead of resuming a page.
    EXPECT_TRUE(scaffold->sideBar()->visitedBranches().isEmpty());
}

TEST_F(ScaffoldTest, AChangeOfLanguageRetranslatesTheChrome)
{
    Localization::setLocale("de");
    // The texts are read right after the change, with no settle() in between, so they must be up
    // to date when setLocale() returns.
    const QString dailyPlan = scaffold->sideBar()->mainButtons().at(1)->findChild<QLabel *>()->text();
    const QString create = scaffold->appBar()->createButton()->findChild<QLabel *>()->text();
    const QString status = scaffold->statusBar()->text();
    const QString hint = scaffold->appBar()->searchField()->placeholderText();
    // The locale is shared by the whole process, so English is restored before the comparisons;
    // they work on the copies taken above.
    Localization::setLocale("en");
    EXPECT_EQ(dailyPlan, "Tagesplan");
    EXPECT_EQ(create, "Erstellen");
    EXPECT_EQ(status, "Noch nicht synchronisiert");
    EXPECT_EQ(hint, "Suche");
}

TEST_F(ScaffoldTest, AnOpenMenuPanelCountsAsAModalDialog)
{
    tap(scaffold->sideBar()->secondaryButtons().at(2), [this] { return state().hasModalDialog; });
    // A failed wait inside tap() returns from tap() alone and not from this test, so the pointer
    // is checked again before it is used.
    ASSERT_TRUE(scaffold->sideBar()->menuPanel());
    EXPECT_TRUE(state().hasModalDialog);
    scaffold->sideBar()->menuPanel()->dismiss();
    // Gives the bloc time to take in the closing before its state is read.
    settle();
    EXPECT_FALSE(state().hasModalDialog);
}

} // namespace
