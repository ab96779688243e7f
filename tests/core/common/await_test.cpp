#include "support/test_support.h"

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

namespace {

// Waits for a result that nobody gives (until the test lets it end, so its frame is freed).
QCoro::Task<int> neverFinishes(QFuture<int> future, bool *ended)
{
    co_await future;
    *ended = true;
    co_return 1;
}

TEST(AwaitTest, ATaskThatNeverFinishesFailsNamingTheAwaitingCall)
{
    QPromise<int> idle;
    idle.start();
    bool ended = false;
    const int previous = testing_support::setAwaitTimeoutMs(300);
    try {
        testing_support::await(neverFinishes(idle.future(), &ended));
        ADD_FAILURE() << "the await returned";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("await_test.cpp"), std::string::npos) << error.what();
    }
    testing_support::setAwaitTimeoutMs(previous);
    idle.addResult(1);
    idle.finish();
    EXPECT_TRUE(testing_support::waitUntil([&] { return ended; }));
    // A finished task still answers at once.
    EXPECT_EQ(testing_support::await([]() -> QCoro::Task<int> { co_return 7; }()), 7);
}

} // namespace
