/*
 * Checks the transaction rules of the data source, using configuration values as simple rows to
 * write and read back. An action receives its own handle: work done through it commits or rolls
 * back as a whole, while writes through the database handle wait for the open transaction to end.
 * Where timing matters, a promise holds the action at a known point and shared flags report how
 * far it and the competing work have come. Further tests cover handles used in the wrong place or
 * too late, and what clearing the data keeps.
 */
#include "database_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFuture>
#include <QtCore/QMetaObject>
#include <QtCore/QPromise>
#include <qcoro/qcorofuture.h>

#include <optional>

using testing_support::await;

namespace {

class DataSourceTransactionTest : public DatabaseTest
{
protected:
    void SetUp() override { openDatabase(); }

    // Reads through the database handle, outside any action, so it shows committed values; a key
    // without a row gives a null value.
    QVariant config(const QString &key) { return await(source->getConfigValue(key)); }
};

// A type of its own lets EXPECT_THROW tell the action's exception from an error raised by the
// database, and so shows that it reaches the caller unchanged.
struct Failure : std::runtime_error
{
    Failure()
        : std::runtime_error("action failed")
    { }
};

// Fails after the write has completed, so a caller can tell whether that write was kept or undone.
QCoro::Task<> writeThenFail(std::shared_ptr<DataSource> tx, QString key)
{
    co_await tx->setConfigValue(key, 1);
    throw Failure();
}

TEST_F(DataSourceTransactionTest, WorkOfTheActionIsCommittedOrRolledBackAsAWhole)
{
    await(source->transaction([](std::shared_ptr<DataSource> tx) -> QCoro::Task<> {
        co_await tx->setConfigValue(QStringLiteral("a"), 1);
        co_await tx->setConfigValue(QStringLiteral("b"), 2);
    }));
    EXPECT_EQ(config(QStringLiteral("b")).toInt(), 2);

    EXPECT_THROW(
        await(source->transaction([](std::shared_ptr<DataSource> tx) -> QCoro::Task<> {
            co_await tx->setConfigValue(QStringLiteral("a"), 10);
            // The table doesn't exist, so this statement fails after the write of 10 went through;
            // "a" has to fall back to the committed 1.
            co_await tx->executor().execute({ QStringLiteral("INSERT INTO Nowhere VALUES (1)"), {} });
        })),
        SqlException);
    EXPECT_EQ(config(QStringLiteral("a")).toInt(), 1);

    // Reads through the handle see the transaction's own writes; a result is passed back.
    const QVariant seen =
        await(source->transaction<QVariant>([](std::shared_ptr<DataSource> tx) -> QCoro::Task<QVariant> {
            co_await tx->setConfigValue(QStringLiteral("c"), QStringLiteral("it's"));
            co_return co_await tx->getConfigValue(QStringLiteral("c"));
        }));
    EXPECT_EQ(seen.toString(), QStringLiteral("it's"));
}

TEST_F(DataSourceTransactionTest, NestedTransactionsJoinTheOuterOne)
{
    // An error of the nested action that the outer one does not catch rolls back both.
    EXPECT_THROW(await(source->transaction([](std::shared_ptr<DataSource> tx) -> QCoro::Task<> {
                     co_await tx->setConfigValue(QStringLiteral("outer"), 1);
                     EXPECT_TRUE(tx->isTransaction());
                     // The nested call gets no transaction of its own to roll back: its writes
                     // share the fate of the outer one.
                     co_await tx->transaction([](std::shared_ptr<DataSource> inner) {
                         return writeThenFail(std::move(inner), QStringLiteral("inner"));
                     });
                 })),
                 Failure);
    EXPECT_TRUE(config(QStringLiteral("outer")).isNull());
    EXPECT_TRUE(config(QStringLiteral("inner")).isNull());

    // A nested error that the outer action catches leaves the nested writes to the outer commit.
    await(source->transaction([](std::shared_ptr<DataSource> tx) -> QCoro::Task<> {
        // Without this flag the test would also pass if the nested action didn't throw at all,
        // since the values checked at the end would be the same.
        bool caught = false;
        try {
            co_await tx->transaction([](std::shared_ptr<DataSource> inner) {
                return writeThenFail(std::move(inner), QStringLiteral("inner"));
            });
        } catch (const Failure &) {
            caught = true;
        }
        EXPECT_TRUE(caught);
        co_await tx->setConfigValue(QStringLiteral("outer"), 2);
    }));
    // The write made before the nested failure is kept, as catching the exception doesn't undo it.
    EXPECT_EQ(config(QStringLiteral("inner")).toInt(), 1);
    EXPECT_EQ(config(QStringLiteral("outer")).toInt(), 2);
}

// The flags are shared pointers so that the coroutine and the test can both hold them, whichever
// ends first. "waiting" is set once the write is done, "done" just before the failure.
QCoro::Task<> writeWaitAndFail(std::shared_ptr<DataSource> tx, QFuture<void> proceed,
                               std::shared_ptr<bool> waiting, std::shared_ptr<bool> done)
{
    co_await tx->setConfigValue(QStringLiteral("sync"), 1);
    *waiting = true;
    co_await proceed;
    // Still alone in the transaction: the unrelated write has not run yet.
    EXPECT_TRUE((co_await tx->getConfigValue(QStringLiteral("user"))).isNull());
    *done = true;
    throw Failure();
}

// Copies the flag right after its own write returns. It can be true there only if the transaction
// had already got to its end, which is the proof that the write waited.
QCoro::Task<> userSave(std::shared_ptr<DataSource> database, std::shared_ptr<bool> transactionDone,
                       std::shared_ptr<bool> sawTransactionDone)
{
    co_await database->setConfigValue(QStringLiteral("user"), 2);
    *sawTransactionDone = *transactionDone;
}

// The optional separates "the read hasn't returned yet" from "the read returned a null value",
// both of which matter to the test.
QCoro::Task<> userRead(std::shared_ptr<DataSource> database, std::shared_ptr<std::optional<QVariant>> seen)
{
    *seen = co_await database->getConfigValue(QStringLiteral("sync"));
}

TEST_F(DataSourceTransactionTest, AnUnrelatedWriteWaitsAndSurvivesTheRollback)
{
    QPromise<void> proceed;
    proceed.start();
    const auto waiting = std::make_shared<bool>(false);
    const auto transactionDone = std::make_shared<bool>(false);
    const auto sawTransactionDone = std::make_shared<bool>(false);

    QCoro::Task<> transaction = source->transaction(
        [future = proceed.future(), waiting, transactionDone](std::shared_ptr<DataSource> tx) {
            return writeWaitAndFail(std::move(tx), future, waiting, transactionDone);
        });
    // The save and the read must start after the transaction has made its write, otherwise they
    // might run ahead of it and prove nothing.
    ASSERT_TRUE(testing_support::waitUntil([&] { return *waiting; }));
    // Meanwhile a user saves through the database handle, and reads.
    QCoro::Task<> save = userSave(source, transactionDone, sawTransactionDone);
    const auto seen = std::make_shared<std::optional<QVariant>>();
    QCoro::Task<> read = userRead(source, seen);

    // The read does not wait, and it does not see the open transaction's write (which is rolled
    // back below); the save waits however long the transaction takes.
    EXPECT_TRUE(testing_support::waitUntil([&] { return seen->has_value(); }, 2000));
    // If the read didn't return in time, the fallback 1 is not null and the check fails plainly
    // instead of accessing an empty optional.
    EXPECT_TRUE(seen->value_or(1).isNull());
    // Leaves time for a save that wrongly doesn't wait to go through, so that the action's own
    // check for "user" would notice it.
    testing_support::waitUntil([] { return false; }, 100);

    // Has to come before the awaits: the transaction can't end, nor the save proceed, until the
    // promise is finished.
    proceed.finish();
    EXPECT_THROW(await(std::move(transaction)), Failure);
    await(std::move(save));
    await(std::move(read));
    EXPECT_TRUE(*sawTransactionDone);
    EXPECT_EQ(config(QStringLiteral("user")).toInt(), 2);
    EXPECT_TRUE(config(QStringLiteral("sync")).isNull());
}

TEST_F(DataSourceTransactionTest, ConcurrentTransactionsRunOneAfterTheOther)
{
    std::vector<QCoro::Task<>> transactions;
    // All five tasks are created before the first is awaited, so they compete for the database.
    // Each reads n, logs it and stores n + 1. Two that overlapped could both read 2 and both store
    // 3, leaving n below 5.
    for (int i = 0; i < 5; ++i)
        transactions.push_back(source->transaction([i](std::shared_ptr<DataSource> tx) {
            // The number is passed as an argument to a lambda without captures, so it lives in the
            // coroutine frame and not in the closure of the outer lambda.
            return [](std::shared_ptr<DataSource> t, int n) -> QCoro::Task<> {
                const int before = (co_await t->getConfigValue(QStringLiteral("n"))).toInt();
                co_await t->setConfigValue(QStringLiteral("log%1").arg(n), before);
                co_await t->setConfigValue(QStringLiteral("n"), before + 1);
            }(std::move(tx), i);
        }));
    for (auto &transaction : transactions)
        await(std::move(transaction));
    EXPECT_EQ(config(QStringLiteral("n")).toInt(), 5);
    // Transaction 0 reads a missing n as 0 and logs 0, transaction 1 logs 1, and so on up to 4, so
    // the log also shows that they ran in the order they were started.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(config(QStringLiteral("log%1").arg(i)).toInt(), i);
}

TEST_F(DataSourceTransactionTest, AHandleKeptBeyondItsTransactionRefusesToRun)
{
    // A pointer to a pointer, so that the action can hand its handle out through a captured copy
    // and the test can use it after the commit.
    auto kept = std::make_shared<std::shared_ptr<DataSource>>();
    await(source->transaction([kept](std::shared_ptr<DataSource> tx) -> QCoro::Task<> {
        *kept = tx;
        return [](std::shared_ptr<DataSource>) -> QCoro::Task<> { co_return; }(tx);
    }));
    EXPECT_THROW(await((*kept)->setConfigValue(QStringLiteral("late"), 1)), TransactionEndedException);
    // Opening a transaction on the ended handle is refused as well, even with an action that does
    // nothing.
    EXPECT_THROW(await((*kept)->transaction([](std::shared_ptr<DataSource>) -> QCoro::Task<> { co_return; })),
                 TransactionEndedException);
    EXPECT_TRUE(config(QStringLiteral("late")).isNull());
}

// Code inside an action that writes through the database handle (a repository or service bound to
// it) instead of the transaction's handle: at its start, after one of its statements, and after a
// read through the database handle.
QCoro::Task<> writeThroughTheDatabaseHandle(std::shared_ptr<DataSource> database,
                                            std::shared_ptr<DataSource> tx, int when)
{
    // The steps add up: 0 writes through the wrong handle at once, 1 first writes through the
    // right one, and 2 also reads through the database handle before the wrong write.
    if (when >= 1)
        co_await tx->setConfigValue(QStringLiteral("inside"), 1);
    if (when >= 2)
        co_await database->getConfigValue(QStringLiteral("inside"));
    co_await database->setConfigValue(QStringLiteral("wrong"), when);
}

#ifndef NDEBUG
TEST_F(DataSourceTransactionTest, AWriteThroughTheDatabaseHandleInsideAnActionStopsADebugBuild)
{
    // In this style the child process runs the test binary afresh up to the death statement
    // instead of continuing from a fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int when : { 0, 1, 2 })
        EXPECT_DEATH(await(source->transaction([database = source, when](std::shared_ptr<DataSource> tx) {
                         return writeThroughTheDatabaseHandle(database, std::move(tx), when);
                     })),
                     "inside an open transaction would wait for that transaction.*"
                     "Statement: INSERT OR REPLACE INTO \"Config\"")
            << "write after " << when << " statements";
    // So does opening a second transaction on the database handle from inside an action.
    EXPECT_DEATH(
        await(source->transaction([database = source](std::shared_ptr<DataSource> tx) {
            return [](std::shared_ptr<DataSource> db, std::shared_ptr<DataSource> t) -> QCoro::Task<> {
                // Puts a finished statement of the transaction before the wrong call, so the check
                // must still recognise the action after it resumes.
                co_await t->setConfigValue(QStringLiteral("inside"), 1);
                co_await db->transaction([](std::shared_ptr<DataSource>) -> QCoro::Task<> { co_return; });
            }(database, std::move(tx));
        })),
        "Statement: BEGIN IMMEDIATE");
}
#else
TEST_F(DataSourceTransactionTest, AWriteThroughTheDatabaseHandleInsideAnActionFailsAndRollsBack)
{
    for (const int when : { 0, 1, 2 }) {
        // With NDEBUG defined the wrong write throws instead of ending the process. The exception
        // leaves the action, so the transaction rolls back like after any other error.
        EXPECT_THROW(await(source->transaction([database = source, when](std::shared_ptr<DataSource> tx) {
                         return writeThroughTheDatabaseHandle(database, std::move(tx), when);
                     })),
                     WrongHandleWriteException)
            << "write after " << when << " statements";
        // For 1 and 2 this value had been written correctly before the wrong write, and it must
        // vanish with the rollback.
        EXPECT_TRUE(config(QStringLiteral("inside")).isNull());
        EXPECT_TRUE(config(QStringLiteral("wrong")).isNull());
    }
}
#endif

// The mark of an action ends when the action waits for something other than its statements: a
// caller that runs meanwhile writes through the database handle and simply waits for the commit.
TEST_F(DataSourceTransactionTest, AWriteThatOnlyRunsMeanwhileIsNotTakenForTheAction)
{
    QPromise<void> proceed;
    proceed.start();
    const auto waiting = std::make_shared<bool>(false);
    QCoro::Task<> transaction = source->transaction([future = proceed.future(), waiting](
                                                        std::shared_ptr<DataSource> tx) -> QCoro::Task<> {
        return [](std::shared_ptr<DataSource> t, QFuture<void> f, std::shared_ptr<bool> w) -> QCoro::Task<> {
            co_await t->setConfigValue(QStringLiteral("sync"), 1);
            *w = true;
            // Waits on something that is not a statement of the transaction, with the transaction
            // still open.
            co_await f;
            co_await t->setConfigValue(QStringLiteral("sync"), 2);
        }(std::move(tx), future, waiting);
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return *waiting; }));
    // Started from a queued call, as a timer or a reply would start it.
    std::optional<QCoro::Task<>> save;
    // The event loop runs the queued call later, outside the call stack of the action. The
    // optional is needed because the task doesn't exist until then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] { save.emplace(source->setConfigValue(QStringLiteral("user"), 3)); }, Qt::QueuedConnection);
    // Becomes true when the save has been started, not when it is finished; the save still waits
    // for the commit.
    ASSERT_TRUE(testing_support::waitUntil([&] { return save.has_value(); }));
    // The order matters: awaiting the save before this would wait for a transaction that nothing
    // lets go on.
    proceed.finish();
    await(std::move(transaction));
    await(std::move(*save));
    EXPECT_EQ(config(QStringLiteral("sync")).toInt(), 2);
    EXPECT_EQ(config(QStringLiteral("user")).toInt(), 3);
}

TEST_F(DataSourceTransactionTest, ConfigurationTableKeepsOneRowPerKey)
{
    EXPECT_TRUE(config(QStringLiteral("LastSyncDateTime")).isNull());
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), 30));
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), -12));
    await(source->setConfigValue(QStringLiteral("Login"), QStringLiteral("o'neil@example.com")));
    await(source->setConfigValue(QStringLiteral("Empty"), QVariant()));
    // Three rows for four writes: the second ServerTimeDiff replaced the first, and "Empty" has a
    // row although its value is null. Reading alone can't tell that row from a missing key.
    EXPECT_EQ(count(QStringLiteral("Config")), 3);
    EXPECT_EQ(config(QStringLiteral("ServerTimeDiff")), QVariant(qint64(-12)));
    EXPECT_EQ(config(QStringLiteral("Login")).toString(), QStringLiteral("o'neil@example.com"));
    EXPECT_TRUE(config(QStringLiteral("Empty")).isNull());
}

TEST_F(DataSourceTransactionTest, ClearDataRestoresTheSystemObjectsAndKeepsConfigAndConversations)
{
    exec(QStringLiteral("INSERT INTO Folder (title, state, icon_id, type, creation_date, uuid, changed_date) "
                        "VALUES ('Mine', 0, 0, 0, 9, 'f-user', 9)"));
    exec(QStringLiteral("INSERT INTO Task (uuid, title, state, type, changed_date, creation_date, parent_id) "
                        "VALUES ('t1', 'Dig', 0, 0, 9, 9, 1)"));
    // Refers to the task inserted just above, which gets row id 1 as the first one in a new table.
    exec(QStringLiteral("INSERT INTO Contexts_Tasks (context_id, task_id) VALUES (19, 1)"));
    // Removing system contexts and adding a user's one shows that clearing rebuilds the table
    // rather than just deleting what the user added.
    exec(QStringLiteral("DELETE FROM Context WHERE uuid IN ('priority', 'red')"));
    exec(QStringLiteral("INSERT INTO Context (title, state, type, changed_date, creation_date, uuid) "
                        "VALUES ('Out', 0, 0, 9, 9, 'c-user')"));
    exec(QStringLiteral("INSERT INTO AiDialog (uuid, title, dialog_data, creation_date, changed_date) "
                        "VALUES ('d1', 'Q', 'e30=', 9, 9)"));
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), 5));

    await(source->clearData());

    EXPECT_EQ(count(QStringLiteral("Task")), 0);
    EXPECT_EQ(count(QStringLiteral("Contexts_Tasks")), 0);
    EXPECT_EQ(count(QStringLiteral("Folder")), 3);
    EXPECT_EQ(count(QStringLiteral("Project")), 2);
    // "priority" and "red" are back and "c-user" is gone.
    EXPECT_EQ(count(QStringLiteral("Context")), 20);
    // The restored rows must also get their fixed ids again, since other rows refer to them by
    // number: "red" has parent_id 6, which is the id of "color".
    EXPECT_EQ(scalar(QStringLiteral("SELECT internal_id FROM Context WHERE uuid = 'priority'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT internal_id FROM Context WHERE uuid = 'color'")).toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT parent_id FROM Context WHERE uuid = 'red'")).toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT internal_id FROM Folder WHERE uuid = 'learning'")).toInt(), 3);
    // The conversation and the configuration value survive, although everything the user put into
    // folders, tasks and contexts was removed.
    EXPECT_EQ(count(QStringLiteral("AiDialog")), 1);
    EXPECT_EQ(config(QStringLiteral("ServerTimeDiff")).toInt(), 5);
}

} // namespace
