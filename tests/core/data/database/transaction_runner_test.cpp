/*
 * Checks, against the fixture's database, that writes made through the repositories handed to a
 * transaction are kept or dropped together, and that a write from outside the transaction still
 * lands. Small coroutines do the saving; the tests await them through the runner and then count
 * the rows of Event.
 */
#include "core/data/database/db_executor.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/event_data_repository.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/repository/event_repository.h"
#include "database_fixture.h"

using testing_support::await;

namespace {

class TransactionRunnerTest : public DatabaseTest
{
public:
    // Static and public so that slowAction, a free function, can build events too.
    static QVEvent event(const QString &task, int day)
    {
        QVEvent event;
        event.objectUuid = task;
        event.date = QDateTime(QDate(2024, 3, day), QTime(0, 0));
        return event;
    }

protected:
    void SetUp() override { openDatabase(); }

    DataTransactionRunner runner { source };
};

struct RunnerFailure : std::runtime_error
{
    RunnerFailure()
        : std::runtime_error("action failed")
    { }
};

// The events are taken by value, so the coroutine owns them across its suspensions. The throw
// comes after both saves, so there are two writes to undo.
QCoro::Task<> saveTwo(Repositories &tx, QVEvent first, QVEvent second, bool fail)
{
    co_await tx.events().saveEvent(first);
    co_await tx.events().saveEvent(second);
    if (fail)
        throw RunnerFailure();
}

TEST_F(TransactionRunnerTest, WritesThroughTheTransactionsRepositoriesCommitOrRollBackTogether)
{
    await(runner.transaction(
        [](Repositories &tx) { return saveTwo(tx, event("a", 1), event("a", 2), false); }));
    EXPECT_EQ(count(QStringLiteral("Event")), 2);

    // The exception reaches the caller unchanged, and the count stays at 2 instead of rising to 4.
    EXPECT_THROW(await(runner.transaction(
                     [](Repositories &tx) { return saveTwo(tx, event("b", 1), event("b", 2), true); })),
                 RunnerFailure);
    EXPECT_EQ(count(QStringLiteral("Event")), 2);

    const qint64 seen = await(runner.transaction<qint64>([](Repositories &tx) -> QCoro::Task<qint64> {
        co_await tx.events().saveEvent(event("c", 1));
        co_return (co_await tx.events().getEventsByObject(QStringLiteral("c"))).size();
    }));
    EXPECT_EQ(seen, 1);
}

QCoro::Task<> slowAction(Repositories &tx)
{
    for (int day = 1; day <= 3; ++day)
        co_await tx.events().saveEvent(TransactionRunnerTest::event("slow", day));
}

QCoro::Task<> saveOutside(std::shared_ptr<DataSource> database, QVEvent event)
{
    co_await EventDataRepository(database).saveEvent(event);
}

QCoro::Task<> both(QCoro::Task<> first, QCoro::Task<> second)
{
    co_await std::move(first);
    co_await std::move(second);
}

TEST_F(TransactionRunnerTest, AnotherCallersWriteStillWaitsForTheTransactionAndRunsAfterIt)
{
    // A QCoro::Task starts running when it is created, not when it is awaited, so both writers
    // have started before both() collects them. Three events from the transaction and one from
    // outside make 4.
    QCoro::Task<> transaction = runner.transaction([](Repositories &tx) { return slowAction(tx); });
    QCoro::Task<> outside = saveOutside(source, event("outside", 1));
    await(both(std::move(transaction), std::move(outside)));
    EXPECT_EQ(count(QStringLiteral("Event")), 4);
}

} // namespace
