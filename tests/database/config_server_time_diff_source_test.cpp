/*
 * Checks that the corrected time adds the server difference kept in the database's config values,
 * even while a transaction is open. The fixture opens a fresh database, registers the source with
 * the service locator and fixes the clock, so expected times are exact.
 */
#include "core/common/clock.h"
#include "core/common/corrected_now.h"
#include "core/common/service_locator.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "database_fixture.h"

using testing_support::await;

namespace {

class ConfigServerTimeDiffSourceTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        openDatabase();
        ServiceLocator::instance().registerSingleton<ServerTimeDiffSource>(timeDiff);
        Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)));
    }
    void TearDown() override
    {
        Clock::reset();
        ServiceLocator::instance().unregister<ServerTimeDiffSource>();
    }

    std::shared_ptr<ConfigServerTimeDiffSource> timeDiff =
        std::make_shared<ConfigServerTimeDiffSource>(source);
};

QCoro::Task<QDateTime> stampInside(std::shared_ptr<DataSource> tx)
{
    // Writing first puts the transaction to use before correctedNow() reads the difference through
    // the registered source rather than through tx.
    co_await tx->setConfigValue(QStringLiteral("Other"), 1);
    co_return co_await correctedNow();
}

TEST_F(ConfigServerTimeDiffSourceTest, TheCorrectedNowReadsTheStoredDifferenceAlsoInsideATransaction)
{
    EXPECT_EQ(await(timeDiff->serverTimeDiff()), std::nullopt);
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), 30));
    EXPECT_EQ(await(timeDiff->serverTimeDiff()), 30);

    const QDateTime stamped = await(source->transaction<QDateTime>(&stampInside));
    // The fixed noon plus the stored 30 seconds.
    EXPECT_EQ(stamped, QDateTime(QDate(2024, 3, 1), QTime(12, 0, 30)));

    // A stored text that is no number must throw, unlike a missing value, which reads as nullopt.
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), QStringLiteral("soon")));
    EXPECT_THROW(await(timeDiff->serverTimeDiff()), QVException);
}

} // namespace
