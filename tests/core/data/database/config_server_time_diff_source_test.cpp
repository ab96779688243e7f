/*
 * Checks that a ServerClock over a time difference stored in the configuration gives the corrected
 * time, both through the outer database handle and through a transaction handle. The fixture fixes
 * the clock, so the expected times are exact. The one test goes from a missing value to a number
 * and then to text.
 */
#include "core/common/clock.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/domain/sync/server_clock.h"
#include "database_fixture.h"

using testing_support::await;

namespace {

class ConfigServerTimeDiffSourceTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        openDatabase();
        Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)));
    }
    void TearDown() override { Clock::reset(); }

    // Initialised while the fixture is constructed, before SetUp opens the database, so it takes
    // the `source` that the base class holds by then.
    std::shared_ptr<ConfigServerTimeDiffSource> timeDiff =
        std::make_shared<ConfigServerTimeDiffSource>(source);
};

// Both the clock over the database handle and the transaction handle's own clock.
QCoro::Task<QList<QDateTime>> stampInside(std::shared_ptr<DataSource> tx, ServerClock clock)
{
    // Writing first means the transaction already has a pending change when both clocks are read.
    co_await tx->setConfigValue(QStringLiteral("Other"), 1);
    const QDateTime outer = co_await clock.now();
    co_return QList<QDateTime> { outer, co_await tx->serverClock().now() };
}

TEST_F(ConfigServerTimeDiffSourceTest, TheCorrectedNowReadsTheStoredDifferenceAlsoInsideATransaction)
{
    EXPECT_EQ(await(timeDiff->serverTimeDiff()), std::nullopt);
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), 30));
    EXPECT_EQ(await(timeDiff->serverTimeDiff()), 30);

    const ServerClock clock(timeDiff);
    const QList<QDateTime> stamped = await(source->transaction<QList<QDateTime>>(
        [clock](std::shared_ptr<DataSource> tx) { return stampInside(std::move(tx), clock); }));
    // The fixed 12:00:00 plus the stored 30 seconds.
    const QDateTime expected(QDate(2024, 3, 1), QTime(12, 0, 30));
    EXPECT_EQ(stamped, (QList<QDateTime> { expected, expected }));

    // Text that is no number throws, unlike a missing value, which gives nullopt.
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), QStringLiteral("soon")));
    EXPECT_THROW(await(timeDiff->serverTimeDiff()), QVException);
}

} // namespace
