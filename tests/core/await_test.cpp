/*
 * Checks that the test helper `await` gives up on a stuck task with an error that names the
 * calling file, and still returns the result of a finished one.
 */
#include "support/test_support.h"

#include <QtCore/QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>

namespace {

// Waits for a timer that nobody starts.
QCoro::Task<int> neverFinishes(QTimer *timer)
{
    co_await qCoro(timer, &QTimer::timeout);
    co_return 1;
}

TEST(AwaitTest, ATaskThatNeverFinishesFailsNamingTheAwaitingCall)
{
    QTimer idle;
    // Shortened so that the expected timeout costs 300 ms; the previous value is put back below
    // for later tests.
    const int previous = testing_support::setAwaitTimeoutMs(300);
    try {
        testing_support::await(neverFinishes(&idle));
        ADD_FAILURE() << "the await returned";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("await_test.cpp"), std::string::npos) << error.what();
    }
    testing_support::setAwaitTimeoutMs(previous);
    // A finished task still answers at once.
    EXPECT_EQ(testing_support::await([]() -> QCoro::Task<int> { co_return 7; }()), 7);
}

} // namespace
