#include "core/presentation/navigation/route_visibility_service.h"
#include "navigation_fixture.h"

namespace {

// Records what one listener of a route key receives.
struct VisibilityLog
{
    VisibilityLog(RouteVisibilityService &service, const QString &path, std::optional<QString> routeId = {})
    {
        service.isRouteVisible(path, std::move(routeId), &context,
                               [this](bool visible) { values.append(visible); });
    }
    QObject context;
    QList<bool> values;
};

class RouteVisibilityTest : public NavigationFixture
{
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        visibility.initialize(bloc);
    }

    RouteVisibilityService visibility;
};

TEST_F(RouteVisibilityTest, APageCoveredByAnotherIsHiddenUntilItIsShownAgain)
{
    go("/projects");
    VisibilityLog list(visibility, "/projects");
    VisibilityLog project(visibility, "/project/p1", QStringLiteral("1"));
    VisibilityLog sameProjectAgain(visibility, "/project/p1", QStringLiteral("2"));
    EXPECT_EQ(project.values, QList<bool> { true }); // a new key starts visible

    push("/project/p1/1");
    EXPECT_EQ(list.values, (QList<bool> { true, false }));
    EXPECT_EQ(project.values, (QList<bool> { true }));
    EXPECT_EQ(sameProjectAgain.values, (QList<bool> { true, false }));

    push("/project/p1/2");
    router->pop();
    settle();
    router->pop();
    settle();
    EXPECT_EQ(list.values, (QList<bool> { true, false, true }));
    EXPECT_EQ(project.values, (QList<bool> { true, false, true, false }));
    EXPECT_EQ(sameProjectAgain.values, (QList<bool> { true, false, true, false }));
}

TEST_F(RouteVisibilityTest, AListKeyIsVisibleOnlyOnItsExactLocation)
{
    go("/contexts");
    VisibilityLog contexts(visibility, "/contexts");
    push("/context/c1/4");
    go("/daily_plan"); // another branch: nothing changes for the contexts key
    go("/contexts");
    EXPECT_EQ(contexts.values, (QList<bool> { true, false, true }));

    // A second listener of the same key starts from the stored value and follows the changes.
    go("/daily_plan");
    VisibilityLog second(visibility, "/contexts");
    go("/contexts");
    EXPECT_EQ(second.values, (QList<bool> { false, true }));
    EXPECT_EQ(contexts.values, (QList<bool> { true, false, true, false, true }));
}

TEST_F(RouteVisibilityTest, OnlyTheFirstNavigationStateHolderIsFollowed)
{
    NavigationBloc other(nullptr);
    visibility.initialize(&other);
    VisibilityLog plan(visibility, "/daily_plan");
    go("/favorites");
    EXPECT_EQ(plan.values, (QList<bool> { true, false }));
}

} // namespace
