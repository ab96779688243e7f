#include "core/presentation/navigation/route_visibility_service.h"
#include "navigation_fixture.h"

#include <QtCore/QEvent>

#include <functional>
#include <optional>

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

// Runs `added` whenever a page is put into the watched page stack, while the page is being built.
class PageAdded : public QObject
{
public:
    explicit PageAdded(std::function<void()> added)
        : m_added(std::move(added))
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            m_added();
        return false;
    }

private:
    std::function<void()> m_added;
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
    EXPECT_EQ(project.values, QList<bool> { false });

    push("/project/p1/1");
    EXPECT_EQ(list.values, (QList<bool> { true, false }));
    EXPECT_EQ(project.values, (QList<bool> { false, true }));
    EXPECT_EQ(sameProjectAgain.values, (QList<bool> { false }));

    push("/project/p1/2");
    router->pop();
    settle();
    router->pop();
    settle();
    EXPECT_EQ(list.values, (QList<bool> { true, false, true }));
    EXPECT_EQ(project.values, (QList<bool> { false, true, false, true, false }));
    EXPECT_EQ(sameProjectAgain.values, (QList<bool> { false, true, false }));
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

// Where a key starts when it is first asked: before any location is known it is visible (a
// screen shown on its own reads); once one is, it is visible exactly when it is that location.
TEST(RouteVisibilityServiceTest, AKeyFirstAskedStartsFromTheKnownLocation)
{
    struct Case
    {
        std::optional<QString> location; // none: no location is known yet
        QString path;
        std::optional<QString> routeId;
        bool visible;
    };
    const QList<Case> cases {
        { std::nullopt, "/search", std::nullopt, true },
        { std::nullopt, "/project/p1", QStringLiteral("1"), true },
        { QStringLiteral("/daily_plan"), "/daily_plan", std::nullopt, true },
        { QStringLiteral("/daily_plan"), "/search", std::nullopt, false },
        { QStringLiteral("/project/p1/1"), "/project/p1", QStringLiteral("1"), true },
        { QStringLiteral("/project/p1/1"), "/project/p1", QStringLiteral("2"), false },
        { QStringLiteral("/project/p1/1"), "/project/p1", std::nullopt, false },
        { QStringLiteral("/project/p1"), "/project/p1", std::nullopt, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.location.value_or("none") + " " + c.path).toStdString());
        RouteVisibilityService service;
        if (c.location)
            service.routeChanged(*c.location);
        VisibilityLog log(service, c.path, c.routeId);
        EXPECT_EQ(log.values, QList<bool> { c.visible });
        // From then on it follows the locations.
        service.routeChanged(RouteVisibilityService::routeKey(c.path, c.routeId));
        service.routeChanged("/elsewhere");
        EXPECT_EQ(log.values.last(), false);
        EXPECT_EQ(log.values.count(true), 1);
    }
}

// The navigation state publishes its router's location a turn later. A page that the router is
// building or showing reads at once, a second page of a key that was covered too; and a page the
// router has left again before the state caught up is hidden once it does.
TEST_F(RouteVisibilityTest, APageTheRouterShowsIsVisibleBeforeTheNavigationStateNamesIt)
{
    go("/vorn_box");
    VisibilityLog box(visibility, "/vorn_box");
    go("/daily_plan");
    ASSERT_EQ(box.values, (QList<bool> { true, false }));

    // Asked while the page is built, before the router's own location changes.
    std::optional<VisibilityLog> built;
    std::optional<VisibilityLog> again;
    QString locationWhileBuilt;
    PageAdded added([&] {
        locationWhileBuilt = router->location();
        if (router->targetLocation() == QStringLiteral("/time_tracker"))
            built.emplace(visibility, "/time_tracker");
        else if (router->targetLocation() == QStringLiteral("/vorn_box"))
            again.emplace(visibility, "/vorn_box");
    });
    router->navigator(AppRoutes::mainBranch)->installEventFilter(&added);
    router->go("/time_tracker");
    ASSERT_TRUE(built);
    EXPECT_NE(locationWhileBuilt, "/time_tracker");
    EXPECT_EQ(built->values, QList<bool> { true });
    settle();
    EXPECT_EQ(state().location, "/time_tracker");
    EXPECT_EQ(built->values, QList<bool> { true });

    // A second page of a covered key: its other listeners hear it too.
    router->go("/vorn_box");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->values, QList<bool> { true });
    EXPECT_EQ(box.values, (QList<bool> { true, false, true }));
    settle();
    EXPECT_EQ(built->values, (QList<bool> { true, false }));
    EXPECT_EQ(box.values, (QList<bool> { true, false, true }));

    // Shown and left within one turn: hidden once the navigation state names the page it is on.
    VisibilityLog contexts(visibility, "/contexts");
    router->go("/contexts");
    VisibilityLog shownBriefly(visibility, "/contexts");
    router->go("/vorn_box");
    EXPECT_EQ(shownBriefly.values, QList<bool> { true });
    settle();
    EXPECT_EQ(state().location, "/vorn_box");
    EXPECT_EQ(shownBriefly.values, (QList<bool> { true, false }));
    EXPECT_EQ(contexts.values, (QList<bool> { false, true, false }));
    EXPECT_EQ(box.values, (QList<bool> { true, false, true }));
}

} // namespace
