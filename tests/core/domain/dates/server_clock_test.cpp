/*
 * Checks that ServerClock adds a stored difference in seconds to the fixed local time, reads it
 * anew on each call and passes a failed read on to the caller.
 */
#include "core/domain/sync/server_clock.h"
#include "date_test_support.h"
#include "support/test_support.h"

using ServerClockTest = DateTest;

TEST_F(ServerClockTest, AddsTheStoredDifferenceReadAtEveryCall)
{
    auto source = std::make_shared<FakeServerTimeDiffSource>();
    const ServerClock clock(source);
    // The 789 milliseconds must be cut off, not rounded up to the next second.
    Clock::setFixed(local(2024, 3, 5, 10, 0, 0).addMSecs(789));

    EXPECT_EQ(testing_support::await(clock.now()), local(2024, 3, 5, 10, 0, 0));
    source->difference = -30;
    const QDateTime corrected = testing_support::await(clock.now());
    EXPECT_EQ(corrected, local(2024, 3, 5, 9, 59, 30));
    EXPECT_EQ(corrected.time().msec(), 0);
    EXPECT_EQ(corrected.timeSpec(), Qt::LocalTime);
    source->difference = 3600;
    EXPECT_EQ(testing_support::await(clock.now()), local(2024, 3, 5, 11, 0, 0));
    EXPECT_EQ(source->reads, 3);
}

TEST_F(ServerClockTest, AFailedReadReachesTheCaller)
{
    auto source = std::make_shared<FakeServerTimeDiffSource>();
    source->failure = true;
    const ServerClock clock(source);
    EXPECT_THROW(testing_support::await(clock.now()), QVException);
    // A clock built without a source fails in the same way.
    EXPECT_THROW(testing_support::await(ServerClock().now()), QVException);
}
