/*
 * Drives a real AppRouter through go, push, pop and goBranch and checks both the location it
 * reports and the page stacks of its branches. Tests start from a fresh router built on the routes
 * of a ProgramServices; two of them build another, to begin on the onboarding or to control the
 * sign-in check. A push returns a task that completes when its page leaves, so most tests keep the
 * task in a local variable and carry on without awaiting it.
 */
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/navigation/placeholder_screen.h"
#include "internal/app_routes.h"
#include "support/program_services.h"
#include "support/test_support.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace {

class AppRouterTest : public ::testing::Test
{
protected:
    // The flag false starts the router on the daily plan, true on the onboarding. createNewRouter
    // hands back a plain pointer, which the unique_ptr takes over.
    void SetUp() override { router.reset(AppRouter::createNewRouter(program.routes(), false)); }

    // Bottom page first, so the last entry is the page on top of that branch.
    QStringList stack(int branch) const { return router->navigator(branch)->locations(); }

    // The pages the router opens read a program's services.
    testing_support::ProgramServices program;
    // Declared after program and therefore destroyed before it, so the services outlive the pages
    // that read them.
    std::unique_ptr<AppRouter> router;
};

QCoro::Task<bool> signedOut()
{
    co_return false;
}

QCoro::Task<bool> signedIn()
{
    co_return true;
}

// Answers after a turn of the event loop, as the sync service does.
QCoro::Task<bool> signedInLater()
{
    // The timer lives in the coroutine's frame, so it survives the suspension at co_await.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    co_return true;
}

TEST_F(AppRouterTest, StartsOnTheDailyPlanOrTheOnboarding)
{
    EXPECT_EQ(router->location(), "/daily_plan");
    std::unique_ptr<AppRouter> onboarding(AppRouter::createNewRouter(program.routes(), true));
    EXPECT_EQ(onboarding->location(), "/onboarding");
    // The onboarding feature installs its own screen there.
    ASSERT_NE(onboarding->navigatorContext(), nullptr);
    // The cast also gives null for a null pointer, so without the assertion before it this check
    // would pass with no screen at all.
    EXPECT_EQ(qobject_cast<PlaceholderScreen *>(onboarding->navigatorContext()), nullptr);
}

TEST_F(AppRouterTest, EachBranchKeepsItsPageStack)
{
    router->go("/projects");
    auto pushed = router->push("/project/p1/1");
    EXPECT_EQ(stack(1), (QStringList { "/projects", "/project/p1/1" }));

    // This location belongs to branch 2, so go switches there and leaves the two pages of branch 1
    // alone.
    router->go("/context/c1/2");
    EXPECT_EQ(router->location(), "/context/c1/2");
    EXPECT_EQ(router->currentBranchIndex(), 2);
    EXPECT_EQ(stack(1), (QStringList { "/projects", "/project/p1/1" }));

    // Without the second argument the branch comes back as it was left, with the project page on
    // top and the list below it to pop to.
    router->goBranch(1);
    EXPECT_EQ(router->location(), "/project/p1/1");
    EXPECT_TRUE(router->canPop());

    // Restarting a branch shows its first route; a branch never shown starts there too.
    router->goBranch(1, true);
    EXPECT_EQ(stack(1), QStringList { "/projects" });
    router->goBranch(3);
    EXPECT_EQ(router->location(), "/resource_dashboard");
    EXPECT_EQ(stack(0), QStringList { "/daily_plan" });
}

TEST_F(AppRouterTest, GoReplacesTheStackAndKeepsAFirstPageOfTheSameLocation)
{
    router->go("/projects");
    // Kept to prove below that go reuses this very widget; comparing locations alone would not
    // notice a rebuilt page.
    QWidget *list = router->navigator(1)->topPage();
    auto first = router->push("/folder/f1/1");
    auto second = router->push("/folder/f1/2");
    router->go("/projects");
    EXPECT_EQ(stack(1), QStringList { "/projects" });
    EXPECT_EQ(router->navigator(1)->topPage(), list);

    // The first page has another location this time, so nothing is kept and the stack is one page
    // deep, not a project page above the list.
    router->go("/project/p1/3");
    EXPECT_EQ(stack(1), QStringList { "/project/p1/3" });
}

TEST_F(AppRouterTest, APushCompletesWhenItsPageLeaves)
{
    // An empty optional means the push has not completed yet; a completed one may still hold an
    // invalid QVariant.
    std::optional<QVariant> popped;
    // The router and the target are parameters because a coroutine copies those into its frame,
    // while captures would stay in the lambda object.
    auto waitPopped = [](AppRouter *r, std::optional<QVariant> *out) -> QCoro::Task<> {
        *out = co_await r->push("/settings");
    };
    auto task = waitPopped(router.get(), &popped);
    // The page is already shown here although the event loop has not run since the push.
    EXPECT_EQ(router->location(), "/settings");
    router->pop(QStringLiteral("done"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return popped.has_value(); }));
    EXPECT_EQ(popped->toString(), "done");
    EXPECT_EQ(router->location(), "/daily_plan");
    EXPECT_FALSE(router->canPop());

    std::optional<QVariant> replaced;
    auto task2 = waitPopped(router.get(), &replaced);
    router->go("/favorites");
    ASSERT_TRUE(testing_support::waitUntil([&] { return replaced.has_value(); }));
    // A page removed by go has no result to give, yet its push still completes instead of waiting
    // for ever.
    EXPECT_FALSE(replaced->isValid());
}

TEST_F(AppRouterTest, ReportsOnlyRealChangesOfThePages)
{
    QSignalSpy changes(router.get(), &AppRouter::locationChanged);
    // None of these four steps changes a page: the location and the branch are already shown, a
    // single page cannot be popped, and the last location has no route.
    router->go("/daily_plan");
    router->pop();
    router->goBranch(0);
    router->go("/nowhere");
    EXPECT_EQ(changes.size(), 0);
    router->go("/favorites");
    // Pushing the location already shown still counts, as it adds a page. The four changes are go,
    // push, pop and the switch to branch 2.
    auto pushed = router->push("/favorites");
    router->pop();
    router->goBranch(2);
    EXPECT_EQ(changes.size(), 4);
}

TEST_F(AppRouterTest, SignedInUsersAreSentFromTheSignInRoutesToTheAccountMenu)
{
    // The table's check asks the one the test sets; none: signed out.
    std::function<QCoro::Task<bool>()> check;
    // The lambda holds check by reference, so assigning check later changes the answer without
    // building another router.
    router.reset(AppRouter::createNewRouter(
        testing_support::placeholderRoutes([&check] { return check ? check() : signedOut(); }), false));
    const QStringList redirected = { "/login", "/registration", "/registration/me@x.org", "/your_account" };
    for (const QString &location : redirected) {
        router->go(location);
        EXPECT_EQ(router->location(), location) << "signed out";
    }
    check = signedIn;
    for (const QString &location : redirected) {
        // Leaving "/account" first makes sure that each round proves its own redirect and not the
        // result of the round before.
        router->go("/daily_plan");
        router->go(location);
        EXPECT_EQ(router->location(), "/account") << location.toStdString();
    }
    router->go("/change_password");
    EXPECT_EQ(router->location(), "/change_password");

    // While the answer is pending the old page stays. Then "/account" is pushed in place of
    // "/login", which never enters the stack.
    check = signedInLater;
    router->go("/daily_plan");
    auto pushed = router->push("/login");
    EXPECT_EQ(router->location(), "/daily_plan");
    ASSERT_TRUE(testing_support::waitUntil([&] { return router->location() == "/account"; }));
    EXPECT_EQ(stack(0), (QStringList { "/daily_plan", "/account" }));
}

TEST_F(AppRouterTest, LogoutTakesTheTreeBranchesBackToTheirFirstPage)
{
    router->go("/projects");
    auto p = router->push("/project/p1/1");
    router->go("/contexts");
    auto c = router->push("/context/c1/2");
    router->go("/settings");
    auto s = router->push("/general_settings");

    // The main branch is showing "/general_settings" at this point, so the reset of branches 1 and
    // 2 must not change the visible page.
    router->handleLogout();
    EXPECT_EQ(stack(1), QStringList { "/projects" });
    EXPECT_EQ(stack(2), QStringList { "/contexts" });
    EXPECT_EQ(stack(0), (QStringList { "/settings", "/general_settings" }));
    EXPECT_EQ(router->location(), "/general_settings");
}

} // namespace
