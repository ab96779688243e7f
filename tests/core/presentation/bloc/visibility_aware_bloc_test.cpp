/*
 * Checks that a holder puts off its loads while its route is hidden and catches up with the last
 * one when the route shows again. Route changes go into a shared visibility service, and numbered
 * requests go to small list holders. Each request that really runs adds its number to the state,
 * so the final list shows what ran, in which order and how often.
 */
#include "core/presentation/bloc/visibility_aware_bloc.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct Load
{
    int request;
};
using Event = std::variant<Load>;
struct State
{
    QList<int> loads;
};

class ListBloc : public VisibilityAwareBloc<Event, State>
{
public:
    // The base path and the id together match a route: "/project" with "a" is visible on
    // "/project/a" and hidden on "/project/b".
    explicit ListBloc(RouteVisibilityService *visibility, std::optional<QString> routeId = {})
        : VisibilityAwareBloc(State {}, QStringLiteral("/project"), std::move(routeId), visibility)
    { }

protected:
    QCoro::Task<> onEvent(Event event) override
    {
        // This check comes before any change to the state, so a deferred request leaves no trace
        // until it is run again.
        if (deferEventIfNotVisible(event))
            co_return;
        State next = state();
        next.loads.append(std::get<Load>(event).request);
        emit(std::move(next));
    }
};

class VisibilityAwareBlocTest : public ::testing::Test
{
protected:
    void settle(ListBloc &bloc)
    {
        ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    }
    // A fixture member, so it outlives the holders that the tests create as locals with a pointer
    // to it.
    RouteVisibilityService service;
};

TEST_F(VisibilityAwareBlocTest, OnlyTheLastHiddenRequestRunsOnceWhenVisibleAgain)
{
    ListBloc bloc(&service, QStringLiteral("a"));
    EXPECT_TRUE(bloc.isVisible()); // a key not seen before starts visible
    service.routeChanged("/project/a");
    bloc.add(Load { 1 });
    settle(bloc);

    service.routeChanged("/daily_plan");
    for (int i = 2; i <= 4; ++i)
        bloc.add(Load { i });
    settle(bloc);
    EXPECT_TRUE(bloc.hasDeferredEvent());

    service.routeChanged("/project/a");
    settle(bloc);
    // Request 4 replaced 2 and 3 while hidden, so only 1 and 4 have run.
    EXPECT_EQ(bloc.state().loads, (QList<int> { 1, 4 }));

    service.routeChanged("/daily_plan");
    service.routeChanged("/project/a"); // nothing deferred: nothing runs
    settle(bloc);
    EXPECT_EQ(bloc.state().loads, (QList<int> { 1, 4 }));
}

TEST_F(VisibilityAwareBlocTest, VisibleRequestClearsADeferredOneAndRouteIdsAreDistinct)
{
    ListBloc first(&service, QStringLiteral("a"));
    ListBloc second(&service, QStringLiteral("b"));
    service.routeChanged("/project/b");
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(second.isVisible());

    first.add(Load { 1 }); // deferred
    settle(first);
    service.routeChanged("/project/a");
    settle(first);
    EXPECT_EQ(first.state().loads, (QList<int> { 1 }));

    service.routeChanged("/project/b");
    first.add(Load { 2 }); // deferred
    settle(first);
    // A request that arrives while visible would clear it; simulate by becoming visible, loading
    // and hiding again: the old deferred request must not come back.
    service.routeChanged("/project/a");
    settle(first);
    first.add(Load { 3 });
    settle(first);
    service.routeChanged("/project/b");
    service.routeChanged("/project/a");
    // A request left over from before would add a second 2 here.
    settle(first);
    EXPECT_EQ(first.state().loads, (QList<int> { 1, 2, 3 }));
}

TEST_F(VisibilityAwareBlocTest, AHolderHandedNoVisibilityAlwaysLoads)
{
    ListBloc alone(nullptr, QStringLiteral("a"));
    service.routeChanged("/project/b");
    alone.add(Load { 1 });
    settle(alone);
    EXPECT_TRUE(alone.isVisible());
    EXPECT_EQ(alone.state().loads, (QList<int> { 1 }));
}

} // namespace
