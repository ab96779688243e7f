#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/navigation/root_navigator_observer.h"
#include "core/presentation/widgets/widget_environment.h"
#include "internal/app_routes.h"
#include "navigation_fixture.h"

namespace {

using NavigationHistoryTest = NavigationFixture;

QDateTime day(int d)
{
    return QDateTime(QDate(2024, 5, d), QTime(0, 0));
}

TEST_F(NavigationHistoryTest, BackWalksTheChosenDaysBeforeLeavingTheDailyPlan)
{
    go("/vorn_box");
    go("/daily_plan");
    send(NBDailyPlanDateChangedEvent { day(11) });
    send(NBDailyPlanDateChangedEvent { day(12) });
    EXPECT_EQ(state().dailyPlanDate, day(12));

    back();
    EXPECT_EQ(state().dailyPlanDate, day(11));
    EXPECT_TRUE(state().canGoForward);
    back();
    EXPECT_EQ(state().dailyPlanDate, now());
    EXPECT_TRUE(state().canGoForward);
    back();
    EXPECT_EQ(state().location, "/vorn_box");
    EXPECT_TRUE(state().canGoForward);
    EXPECT_TRUE(state().canGoBack);

    // Forward returns to the daily plan showing today; the days still on the day list do not
    // enable the arrow.
    forward();
    EXPECT_EQ(state().location, "/daily_plan");
    EXPECT_EQ(state().dailyPlanDate, now());
    EXPECT_FALSE(state().canGoForward);
}

TEST_F(NavigationHistoryTest, ANewDayClearsTheDaysAheadButNotTheLocationsAhead)
{
    go("/vorn_box");
    go("/favorites");
    back();
    back();
    ASSERT_EQ(state().location, "/daily_plan");
    ASSERT_TRUE(state().canGoForward);

    send(NBDailyPlanDateChangedEvent { day(11) });
    EXPECT_TRUE(state().canGoForward);
    back();
    EXPECT_EQ(state().dailyPlanDate, now());
    send(NBDailyPlanDateChangedEvent { day(13) });
    forward(); // no day ahead any more: forward leaves for the next location
    EXPECT_EQ(state().location, "/vorn_box");
    EXPECT_EQ(state().dailyPlanDate, now());
}

TEST_F(NavigationHistoryTest, TheSearchScreenIsNeverRecorded)
{
    go("/vorn_box");
    go("/search");
    go("/favorites");
    back();
    EXPECT_EQ(state().location, "/vorn_box");

    go("/search");
    back(); // leaves the search screen without putting it ahead
    EXPECT_EQ(state().location, "/vorn_box");
    EXPECT_FALSE(state().canGoForward);
}

TEST_F(NavigationHistoryTest, BackAcrossBranchesSwitchesAndBackInABranchPops)
{
    go("/projects");
    push("/project/p1/1");
    go("/contexts");
    EXPECT_EQ(router->currentBranchIndex(), 2);

    back(); // to the projects branch as it was left
    EXPECT_EQ(router->currentBranchIndex(), 1);
    EXPECT_EQ(state().location, "/project/p1/1");
    EXPECT_EQ(router->navigator(1)->depth(), 2);

    back(); // same branch: the project page is popped
    EXPECT_EQ(state().location, "/projects");
    EXPECT_EQ(router->navigator(1)->depth(), 1);

    back(); // to the main branch
    EXPECT_EQ(state().location, "/daily_plan");
    EXPECT_FALSE(state().canGoBack);
    EXPECT_TRUE(state().canGoForward);

    forward();
    EXPECT_EQ(state().location, "/projects");
    forward(); // same tree branch: pushed again
    EXPECT_EQ(state().location, "/project/p1/1");
    EXPECT_EQ(router->navigator(1)->depth(), 2);
    forward();
    EXPECT_EQ(state().location, "/contexts");
    EXPECT_FALSE(state().canGoForward);
    EXPECT_TRUE(state().canGoBack);
}

TEST_F(NavigationHistoryTest, StepsBetweenATreeBranchAndAnotherMainPageRecordNothing)
{
    // Switching back to the main branch shows the page it kept, then opens the target: two
    // page changes for one step, neither of which may be recorded.
    go("/vorn_box");
    go("/projects");
    go("/favorites");
    back();
    EXPECT_EQ(state().location, "/projects");
    back();
    EXPECT_EQ(state().location, "/vorn_box");
    EXPECT_TRUE(state().canGoForward);

    forward();
    EXPECT_EQ(state().location, "/projects");
    forward();
    EXPECT_EQ(state().location, "/favorites");
    EXPECT_FALSE(state().canGoForward);

    const QStringList expectedBack { "/projects", "/vorn_box", "/daily_plan" };
    for (const QString &expected : expectedBack) {
        back();
        EXPECT_EQ(state().location, expected);
    }
    EXPECT_FALSE(state().canGoBack);
}

TEST_F(NavigationHistoryTest, WithNothingToGoBackOrForwardToNothingHappens)
{
    const NavigationState before = state();
    back();
    forward();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(router->location(), "/daily_plan");

    go("/vorn_box");
    send(NBResetHistoryEvent {});
    EXPECT_FALSE(state().canGoBack);
    EXPECT_FALSE(state().canGoForward);
    back();
    EXPECT_EQ(state().location, "/vorn_box");
}

TEST_F(NavigationHistoryTest, AChangedFolderOrProjectRecordsTheShownLocationAgain)
{
    go("/projects");
    send(NBResetHistoryEvent {});
    changes.notify(DataChange(QVObjectType::task));
    settle();
    EXPECT_FALSE(state().canGoBack);

    changes.notify(DataChange(QVObjectType::folder));
    settle();
    EXPECT_TRUE(state().canGoBack);
    EXPECT_EQ(state().location, "/projects");

    // Going back to the page already shown leads nowhere; the arrows follow the history and the
    // next navigation is recorded as usual.
    back();
    EXPECT_EQ(state().location, "/projects");
    EXPECT_FALSE(state().canGoBack);
    EXPECT_TRUE(state().canGoForward);
    go("/contexts");
    back();
    EXPECT_EQ(state().location, "/projects");
}

TEST_F(NavigationHistoryTest, OpeningALocationInAnotherBranchRecordsOnlyTheLocationLeft)
{
    // A widget finds the navigation its environment carries; outside any it opens nothing.
    QWidget window;
    auto *view = new QWidget(&window);
    auto outside = BuildContextExt::goBranchAndPush(view, "/project/p1/1");
    settle();
    EXPECT_EQ(router->location(), "/daily_plan");
    WidgetEnvironment::carry(&window, { .navigation = bloc });
    auto opened = BuildContextExt::goBranchAndPush(view, "/project/p1/1");
    settle();
    EXPECT_EQ(router->currentBranchIndex(), 1);
    EXPECT_EQ(router->navigator(1)->locations(), (QStringList { "/projects", "/project/p1/1" }));
    EXPECT_EQ(state().location, "/project/p1/1");

    back(); // straight back to the daily plan, not to the projects list of the switch
    EXPECT_EQ(state().location, "/daily_plan");
    EXPECT_FALSE(state().canGoBack);

    // In the current branch it only pushes.
    go("/projects");
    auto again = BuildContextExt::goBranchAndPush(view, "/folder/f1/2");
    settle();
    EXPECT_EQ(router->navigator(1)->locations(), (QStringList { "/projects", "/folder/f1/2" }));
    back();
    EXPECT_EQ(state().location, "/projects");
}

TEST_F(NavigationHistoryTest, UniqueRouteIdsCountUpAcrossThePushes)
{
    auto first = BuildContextExt::pushWithUniqueRouteId(bloc, "/no_context");
    const QString firstLocation = router->location();
    auto second = BuildContextExt::goBranchAndPushUnique(bloc, "/no_context/");
    const QString secondLocation = router->location();
    ASSERT_TRUE(firstLocation.startsWith("/no_context/"));
    ASSERT_TRUE(secondLocation.startsWith("/no_context/"));
    const qint64 n = firstLocation.section('/', 2).toLongLong();
    EXPECT_EQ(secondLocation, "/no_context/" + QString::number(n + 1));
    EXPECT_EQ(router->navigator(2)->depth(), 3);
}

TEST_F(NavigationHistoryTest, LogoutEmptiesTheHistory)
{
    go("/projects");
    push("/project/p1/1");
    router->handleLogout();
    settle();
    EXPECT_EQ(state().location, "/projects");
    EXPECT_FALSE(state().canGoBack);
    EXPECT_FALSE(state().canGoForward);
}

TEST_F(NavigationHistoryTest, ANewRouterStartsAFreshHistory)
{
    go("/vorn_box");
    ASSERT_TRUE(state().canGoBack);
    std::unique_ptr<AppRouter> next(AppRouter::createNewRouter(program.routes(), true));
    bloc->followRouter(next.get());
    settle();
    EXPECT_EQ(bloc->router(), next.get());
    EXPECT_EQ(state(), NavigationState::initial(now()));
    next->go("/settings");
    settle();
    EXPECT_EQ(state().location, "/settings");
    back();
    EXPECT_EQ(state().location, "/daily_plan"); // the location of the initial state
}

TEST_F(NavigationHistoryTest, ModalDialogsAreReported)
{
    router->rootNavigatorObserver()->setHasModalDialog(true);
    settle();
    EXPECT_TRUE(state().hasModalDialog);
    router->rootNavigatorObserver()->setHasModalDialog(false);
    settle();
    EXPECT_FALSE(state().hasModalDialog);
}

} // namespace
