/*
 * Drives the app bar with mouse clicks and typed text, and compares its buttons with the
 * navigation state, the router's location and the depth of the page stack. The first test calls a
 * static rule and needs no window; the others run on DesktopFixture, so they start at
 * "/daily_plan" with a fixed clock. Moves made with go() return once the bloc is idle, while tap()
 * takes the condition to wait for. The wording of the status bar is checked here too, first
 * through its static text function and then through the scaffold.
 */
#include "core/presentation/desktop/d_status_bar.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "desktop_fixture.h"
#include "internal/desktop/ai_button.h"
#include "internal/desktop/app_bar_search_field.h"
#include "internal/desktop/chrome_icon_button.h"
#include "internal/desktop/create_button.h"
#include "internal/desktop/d_app_bar.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QToolButton>

namespace {

using AppBarTest = DesktopFixture;

TEST(AppBarRulesTest, TheTreeToggleSwitchesWhatTheLocationHas)
{
    // An empty optional marks a location with nothing to toggle. Neighbouring locations can
    // differ: "/resource_dashboard" has filters to switch, while "/resource_files" has nothing.
    const QList<std::pair<QString, std::optional<NavigationEvent>>> cases = {
        { "/favorites", NBToggleShowFavoriteFiltersEvent {} },
        { "/daily_plan", NBToggleShowDailyPlanCalendarEvent {} },
        { "/resource_dashboard", NBToggleShowResourceFiltersEvent {} },
        { "/projects", NBToggleShowTreeNavigationEvent {} },
        { "/project", NBToggleShowTreeNavigationEvent {} },
        { "/folder", NBToggleShowTreeNavigationEvent {} },
        { "/contexts", NBToggleShowTreeNavigationEvent {} },
        { "/context", NBToggleShowTreeNavigationEvent {} },
        { "/priority_context", NBToggleShowTreeNavigationEvent {} },
        { "/no_context", NBToggleShowTreeNavigationEvent {} },
        { "/resource_files", std::nullopt },
        { "/vorn_box", std::nullopt },
        { "/settings", std::nullopt },
    };
    for (const auto &[location, event] : cases)
        EXPECT_EQ(DAppBar::treeToggleEventFor(location), event) << location.toStdString();
}

TEST_F(AppBarTest, ControlsFollowTheNavigationState)
{
    DAppBar *bar = scaffold->appBar();
    EXPECT_FALSE(bar->backButton()->isEnabledState());
    EXPECT_FALSE(bar->forwardButton()->isEnabledState());
    // The calendar is open at the start, so the first press has to close it. A wait for the
    // opposite value would hold at once and prove nothing.
    tap(bar->treeButton(), [this] { return !state().showDailyPlanCalendar; }); // the daily plan's calendar
    EXPECT_FALSE(state().showDailyPlanCalendar);

    // "/settings" has no toggle event, so the tree button is hidden there. Going back to
    // "/daily_plan" must bring it back and must also leave a forward step to "/settings".
    go("/settings");
    EXPECT_TRUE(bar->backButton()->isEnabledState());
    EXPECT_FALSE(bar->treeButton()->isVisible());
    EXPECT_FALSE(bar->menuButtonSlot()->isVisible());
    tap(bar->backButton(), [this] { return state().location == "/daily_plan"; });
    EXPECT_EQ(state().location, "/daily_plan");
    EXPECT_TRUE(bar->forwardButton()->isEnabledState());
    EXPECT_TRUE(bar->treeButton()->isVisible());
    EXPECT_TRUE(bar->menuButtonSlot()->isVisible());

    for (const char *location : { "/ai", "/ai_dialog/%7B%7D", "/ai_dialog_history" }) {
        go(location);
        EXPECT_FALSE(bar->aiButton()->isVisible()) << location;
    }
    go("/daily_plan");
    ASSERT_TRUE(bar->aiButton()->isVisible());
    // The router's location can change before the bloc has handled the move, so the wait on the
    // router is followed by settle().
    tap(bar->aiButton(), [this] { return router->location() == "/ai"; });
    settle();
    EXPECT_EQ(router->location(), "/ai");
    // Calls the button's own method, because the button is hidden on "/ai" and is no target for a
    // mouse click. The depth of 2 is "/daily_plan" with "/ai" on top; a second push would make it
    // 3.
    bar->aiButton()->tap(); // on "/ai": nothing more is pushed
    EXPECT_EQ(router->navigator(0)->depth(), 2);
}

TEST_F(AppBarTest, CtrlNOpensTheCreationMenuOnlyWhereObjectsCanBeCreated)
{
    QList<std::pair<QWidget *, QString>> opened;
    // Replaces the real menu with a recorder, so the test sees which anchor and location the menu
    // would have been opened with.
    CreateButton::setMenuOpener([&opened](QWidget *anchor, const QString &location) {
        opened.append({ anchor, location });
    });
    go("/context/color/4");
    EXPECT_FALSE(scaffold->appBar()->createButton()->isCreationEnabled());
    openCreationMenu();
    // With no condition, tap() waits long enough for a delayed action to run. Without that pause
    // the empty list could just mean that the click had not been handled yet.
    tap(scaffold->appBar()->createButton());
    EXPECT_TRUE(opened.isEmpty());

    go("/context/c1/5");
    openCreationMenu();
    // Two entries are expected, one from openCreationMenu() and one from the click, so both ways
    // reach the same opener.
    tap(scaffold->appBar()->createButton(), [&opened] { return opened.size() == 2; });
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].first, scaffold->appBar()->createButton());
    EXPECT_EQ(opened[0].second, "/context/c1/5");
    // The opener is static and refers to the local list, so it is emptied before the list goes out
    // of scope.
    CreateButton::setMenuOpener({});
}

TEST_F(AppBarTest, TheSearchFieldOpensTheSearchAndIsEmptiedWhenItIsLeft)
{
    DAppBar *bar = scaffold->appBar();
    // Both spies exist before the first click, so the counts below cover the whole test.
    QSignalSpy texts(bar, &DAppBar::searchTextChanged);
    QSignalSpy requests(bar, &DAppBar::searchDataRequested);

    QTest::mouseClick(bar->searchField(), Qt::LeftButton);
    settle();
    EXPECT_EQ(router->location(), "/search");
    EXPECT_EQ(requests.size(), 1);
    QTest::mouseClick(bar->searchField(), Qt::LeftButton); // on the search screen: only the cursor
    settle();
    EXPECT_EQ(router->navigator(0)->depth(), 2);
    EXPECT_EQ(requests.size(), 1);

    // Four keys must give one signal with the whole word, not one for each letter.
    QTest::keyClicks(bar->searchField(), "milk");
    EXPECT_EQ(texts.size(), 0); // reported only after a pause
    ASSERT_TRUE(testing_support::waitUntil([&] { return texts.size() == 1; }));
    // takeFirst() also empties the spy, so the next count starts from zero.
    EXPECT_EQ(texts.takeFirst().at(0).toString(), "milk");

    // The clear button shows with text, and goes with it when the field is emptied on leaving.
    const auto clearButtonShows = [&] {
        const auto *button = bar->searchField()->findChild<QToolButton *>();
        // A visible button can still be fully transparent, so the opacity is checked as well, and
        // the callers wait because it may change gradually.
        return button && button->isVisible() && button->property("opacity").toReal() > 0.0;
    };
    EXPECT_TRUE(testing_support::waitUntil(clearButtonShows));
    go("/favorites");
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    EXPECT_TRUE(testing_support::waitUntil([&] { return !clearButtonShows(); }));
    // Leaving the search reports the emptied text once. The later move to "/vorn_box" starts with
    // an empty field and must report nothing.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.takeFirst().at(0).toString(), "");
    go("/vorn_box");
    EXPECT_EQ(texts.size(), 0);
}

TEST_F(AppBarTest, TheStatusBarTellsTheLastSynchronisation)
{
    // The fixed time is 9:30 on 10 May 2024, so these are 8:30 on that day and 8:30 on 9 May.
    const QDateTime today = now().addSecs(-3600);
    const QDateTime yesterday = now().addDays(-1).addSecs(-3600);
    const DeviceSettings &device = *deviceSettings;
    // A running synchronisation wins over a known last time.
    EXPECT_EQ(DStatusBar::statusText(true, today, device), "Synchronizing...");
    EXPECT_EQ(DStatusBar::statusText(false, std::nullopt, device), "Sync hasn't been performed yet");
    const QString todayText = DStatusBar::statusText(false, today, device);
    EXPECT_TRUE(todayText.startsWith("Last synced: today 8:30")) << todayText.toStdString();
    const QString yesterdayText = DStatusBar::statusText(false, yesterday, device);
    EXPECT_TRUE(yesterdayText.startsWith("Last synced: Yesterday 8:30")) << yesterdayText.toStdString();
    // Thirty days back is 10 April at 9:30. The form of the date is left open; just the opening
    // words and the time are checked.
    const QString olderText = DStatusBar::statusText(false, now().addDays(-30), device);
    EXPECT_TRUE(olderText.startsWith("Last synced: ") && olderText.contains("9:30"))
        << olderText.toStdString();

    scaffold->setSyncState(false, today);
    EXPECT_EQ(scaffold->statusBar()->text(), todayText);
}

} // namespace
