/*
 * Checks the side bar in two layers: the rules that match a location to an item, tested without a
 * window, and the buttons and menu panel in the running shell. Clicks go through tap(), which
 * waits for the router to reach the expected location and fails the test if it does not. What a
 * click on a branch item does depends on what came before, namely the current branch, earlier
 * visits and a logout, so the steps of that test cannot be reordered. The last test builds a
 * navigation bar of its own, outside the scaffold.
 */
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/v_navigation_bar.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "desktop_fixture.h"
#include "internal/desktop/d_side_bar.h"
#include "internal/desktop/menu_panel.h"
#include "internal/desktop/navigation_button.h"

namespace {

using SideBarTest = DesktopFixture;

// The values double as indexes into the main items and the main buttons, so their order has to
// match the side bar. The value -1 equals no index and therefore means that nothing is selected.
enum Main { vornBox, dailyPlan, projects, contexts, files, none = -1 };

TEST(SideBarItemsTest, EachLocationSelectsItsItem)
{
    const QList<std::pair<QString, int>> cases = {
        { "/vorn_box", vornBox },
        { "/daily_plan", dailyPlan },
        { "/projects", projects },
        { "/project/p1/1", projects },
        { "/folder/f1/2", projects },
        { "/contexts", contexts },
        { "/context/c1/3", contexts },
        { "/no_context/4", contexts },
        { "/priority_context/5", contexts },
        { "/resource_dashboard", files },
        { "/resource_files/file_root/6", files },
        { "/resource_images/x/7", files },
        { "/resource_audio_recordings/x/8", files },
        { "/vorn_box/extra", none },
        { "/settings", none },
        { "/favorites", none },
    };
    const QList<MainNavigationItem> items = mainNavigationItems();
    for (const auto &[location, selected] : cases) {
        // Every item is asked, not just the expected one: for "/folder/f1/2" index 2 must say yes
        // and the others no. A location in two groups would fail as well. "/vorn_box/extra" shows
        // that a longer path does not always select the item of its first part.
        for (int index = 0; index < items.size(); ++index)
            EXPECT_EQ(items[index].isSelectedAt(location), index == selected)
                << location.toStdString() << index;
    }
    // The secondary items are, in order, the time tracker, the favourites and the one that opens
    // the menu panel.
    const QList<SecondaryNavigationItem> &secondary = secondaryNavigationItems();
    EXPECT_TRUE(secondary[0].isSelectedAt("/time_tracker"));
    EXPECT_TRUE(secondary[1].isSelectedAt("/favorites"));
    EXPECT_FALSE(secondary[2].isSelectedAt("/favorites"));
}

TEST_F(SideBarTest, TitlesShowOnlyInWindowsTallerThan690)
{
    DSideBar *bar = scaffold->sideBar();
    // The limit itself still hides the titles: 690 is too low and 691 is enough. The secondary
    // buttons show none at either height.
    for (const auto &[height, shown] : { std::pair { 690, false }, std::pair { 691, true } }) {
        resizeWindow(1280, height);
        for (NavigationButton *button : bar->mainButtons())
            EXPECT_EQ(button->isLabelShown(), shown) << height;
        for (NavigationButton *button : bar->secondaryButtons())
            EXPECT_FALSE(button->isLabelShown());
    }
}

TEST_F(SideBarTest, BranchItemsRestartOrResumeTheirBranch)
{
    DSideBar *bar = scaffold->sideBar();
    NavigationButton *projectsButton = bar->mainButtons().at(projects);
    // The branch has not been visited yet, so the click opens its root list.
    tap(projectsButton, [this] { return router->location() == "/projects"; });
    settle();
    EXPECT_TRUE(projectsButton->isSelected());
    EXPECT_EQ(projectsButton->foreground(), DesktopStyle::accent(projectsButton));

    auto pushed = router->push("/project/p1/1");
    settle();
    tap(projectsButton,
        [this] { return router->location() == "/projects"; }); // the current branch: its root list

    // Leaves the branch with a page on top of the list. The next click on the item, made from
    // another branch, must return to that page, whereas the click above, made inside the branch,
    // went to the list.
    auto again = router->push("/project/p1/2");
    tap(bar->mainButtons().at(dailyPlan), [this] { return router->location() == "/daily_plan"; });
    settle();
    EXPECT_EQ(router->location(), "/daily_plan");
    EXPECT_FALSE(projectsButton->isSelected());
    // Visited before: the page it was left on.
    tap(projectsButton, [this] { return router->location() == "/project/p1/2"; });

    // After a logout the first click shows the root list again.
    scaffold->handleLogout();
    go("/daily_plan");
    // Opens a folder page in the projects branch without using the side bar. The click below must
    // still show "/projects", so a page opened this way does not count as a visit to resume.
    auto opened = BuildContextExt::goBranchAndPush(scaffold, "/folder/f1/3");
    go("/daily_plan");
    tap(projectsButton, [this] { return router->location() == "/projects"; });
}

TEST_F(SideBarTest, TheMenuPanelLeadsToTheSecondaryScreens)
{
    // An account page, chosen because the Settings entry must be highlighted there as well.
    go("/your_account");
    tap(scaffold->sideBar()->secondaryButtons().at(2), [this] { return scaffold->sideBar()->menuPanel(); });
    settle();
    MenuPanel *panel = scaffold->sideBar()->menuPanel();
    ASSERT_TRUE(panel);
    // The position is mapped to the window, since a widget's own coordinates depend on its parent.
    const QRect placed(panel->mapTo(window, QPoint(0, 0)), panel->size());
    // With the window 800 high the top is at 800 - 80 - 210 = 510, so the panel ends 80 above the
    // bottom edge and starts 80 from the left.
    EXPECT_EQ(placed, QRect(80, window->height() - 80 - 210, 380, 210));

    QStringList titles;
    for (MenuItem *item : panel->items())
        titles.append(item->title());
    // The order matters too, because the items are picked by index here: 0 is Settings, 3 is
    // Contacts and 4 is Trash.
    EXPECT_EQ(titles, (QStringList { "Settings", "Archive", "Method", "Contacts", "Trash", "Activities" }));
    EXPECT_TRUE(panel->items().at(0)->isHighlighted());
    EXPECT_EQ(panel->items().at(0)->titleColor(), DesktopStyle::accent(panel));
    EXPECT_EQ(panel->items().at(3)->titleColor(), DesktopStyle::text(panel));

    tap(panel->items().at(4), [this] { return router->location() == "/trash_bin"; }); // trash bin
    settle();
    // Choosing an entry also closes the panel, after which the getter returns null.
    EXPECT_FALSE(scaffold->sideBar()->menuPanel());

    for (const char *location : { "/login", "/registration", "/import_data", "/sync_settings", "/settings" })
        EXPECT_TRUE(MenuPanel::isSettingsLocation(location)) << location;
    // "/registration" alone is a settings location, but a longer path that begins with it is not.
    for (const char *location : { "/registration/me@x.org", "/account", "/archive" })
        EXPECT_FALSE(MenuPanel::isSettingsLocation(location)) << location;
}

TEST_F(SideBarTest, VerticalNavigationButtonsShowTheSelectionAndTap)
{
    // Starts at -1, which neither callback sets, so the wait below can end only through the second
    // button's callback.
    int tapped = -1;
    VNavigationBar bar(
        { { "All", DesktopIcon::of(DesktopIcons::star), true, [&tapped] { tapped = 0; } },
          { "Projects", DesktopIcon::of(DesktopIcons::gridView), false, [&tapped] { tapped = 1; } } });
    // This bar has no parent or layout to size it, and tap() clicks the centre of the button's
    // area, so it takes its preferred size first.
    bar.resize(bar.sizeHint());
    bar.show();
    EXPECT_EQ(bar.buttons().at(0)->foreground(), DesktopStyle::accent(&bar));
    EXPECT_EQ(bar.buttons().at(1)->foreground(), DesktopStyle::idleForeground(&bar));
    tap(bar.buttons().at(1), [&tapped] { return tapped == 1; });
}

} // namespace
