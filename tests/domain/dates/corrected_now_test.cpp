/*
 * Checks that correctedNow() adds the registered source's difference, in seconds, to the fixed
 * clock, and that a failed read reaches the caller.
 */
#include "core/common/corrected_now.h"
#include "date_test_support.h"
#include "support/test_support.h"

using CorrectedNowTest = DateTest;

TEST_F(CorrectedNowTest, AddsTheStoredDifferenceReadAtEveryCall)
{
    auto source = std::make_shared<FakeServerTimeDiffSource>();
    ServiceLocator::instance().registerSingleton<ServerTimeDiffSource>(source);
    Clock::setFixed(local(2024, 3, 5, 10, 0, 0).addMSecs(789));

    // The 789 milliseconds are cut off, so 10:00:00.789 gives 10:00:00 before a difference is set.
    EXPECT_EQ(testing_support::await(correctedNow()), local(2024, 3, 5, 10, 0, 0));
    source->difference = -30;
    const QDateTime corrected = testing_support::await(correctedNow());
    // A negative difference moves the time back: 10:00:00 less 30 seconds.
    EXPECT_EQ(corrected, local(2024, 3, 5, 9, 59, 30));
    EXPECT_EQ(corrected.time().msec(), 0);
    EXPECT_EQ(corrected.timeSpec(), Qt::LocalTime);
    source->difference = 3600;
    EXPECT_EQ(testing_support::await(correctedNow()), local(2024, 3, 5, 11, 0, 0));
    // Three calls make three reads, so a changed difference takes effect at once instead of being
    // cached.
    EXPECT_EQ(source->reads, 3);
}

TEST_F(CorrectedNowTest, AFailedReadReachesTheCaller)
{
    auto source = std::make_shared<FakeServerTimeDiffSource>();
    source->failure = true;
    ServiceLocator::instance().registerSingleton<ServerTimeDiffSource>(source);
    EXPECT_THROW(testing_support::await(correctedNow()), QVException);
}
