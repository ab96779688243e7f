/*
 * Gives navigation tests a router, a NavigationBloc that follows it, and helpers that take one
 * step and wait for the result. go and push act on the router and let the bloc notice, while send,
 * back and forward hand an event to the bloc. All of them end in settle, so state() can be read
 * right after the call.
 */
#pragma once

#include "core/common/clock.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "internal/app_routes.h"
#include "support/program_services.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

// A router at "/daily_plan" with the app-wide navigation state holder following it.
class NavigationFixture : public ::testing::Test
{
protected:
    static QDateTime now() { return QDateTime(QDate(2024, 5, 10), QTime(9, 30)); }

    // The pages the router opens read a program's services.
    testing_support::ProgramServices program;

    void SetUp() override
    {
        // Comes before the router and the bloc are built, so that a time they take from the Clock
        // is the fixed one.
        Clock::setFixed(now());
        router = AppRouter::createNewRouter(program.routes(), false);
        bloc = new NavigationBloc(router->rootNavigatorObserver(), router, lookup(), &changes);
    }

    void TearDown() override
    {
        // The bloc was given the router and its observer, so it goes first.
        delete bloc;
        delete router;
        Clock::reset();
    }

    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual NavigationBloc::ObjectStatusLookup lookup() { return {}; }

    DataChangeNotifier changes;

    // Lets the state holder handle everything the last steps caused.
    void settle()
    {
        // Handling one event can cause further ones, so a single pass might stop too early. A
        // failed assertion leaves only settle, not the test that called it.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
        }
    }

    void go(const QString &location)
    {
        router->go(location);
        settle();
    }
    void push(const QString &location)
    {
        auto pushed = router->push(location);
        Q_UNUSED(pushed);
        settle();
    }
    void send(NavigationEvent event)
    {
        bloc->add(std::move(event));
        settle();
    }
    void back() { send(NBGoBackEvent {}); }
    void forward() { send(NBGoForwardEvent {}); }

    const NavigationState &state() const { return bloc->state(); }

    AppRouter *router = nullptr;
    NavigationBloc *bloc = nullptr;
};
