/*
 * Checks SqlWorker, which runs SQLite work on a thread of its own and hands results back as
 * futures. Each test gets a new database file with one table, item, whose UNIQUE title gives the
 * tests an easy way to make a statement fail. Most calls are wrapped in await, so one statement
 * has finished before the next is sent and errors surface in the test's thread. The tests cover
 * job order, bound values, error details, batches and transactions, and the cache of prepared
 * statements.
 */
#include "core/data/sql/sql_worker.h"
#include "support/test_support.h"

#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <numeric>

using testing_support::await;

namespace {

class SqlWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        await(worker.open(folder.databasePath()));
        await(worker.executeScript(QStringLiteral(
            "CREATE TABLE item (id INTEGER PRIMARY KEY, title TEXT NOT NULL UNIQUE, data BLOB)")));
    }

    qint64 count()
    {
        const auto rows = await(worker.query(QStringLiteral("SELECT COUNT(*) FROM item")));
        return rows.at(0).at(0).toLongLong();
    }

    // Declared before the worker, because members are destroyed in reverse order: the worker goes
    // first, while the folder with its database file still exists.
    testing_support::TempFolder folder;
    SqlWorker worker;
};

TEST_F(SqlWorkerTest, RunsJobsInOrderOffTheCallingThread)
{
    std::vector<int> order;
    // All 50 jobs are queued before any is waited for, so the worker has a real backlog whose
    // order can be checked.
    std::vector<QFuture<std::thread::id>> futures;
    for (int i = 0; i < 50; ++i)
        futures.push_back(worker.run<std::thread::id>([&order, i](sqlite3 *) {
            order.push_back(i); // only the worker touches `order` until all futures finished
            return std::this_thread::get_id();
        }));
    for (auto &future : futures) {
        future.waitForFinished();
        EXPECT_NE(future.result(), std::this_thread::get_id());
        EXPECT_EQ(future.result(), worker.threadId());
    }
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
}

TEST_F(SqlWorkerTest, ValuesRoundTripWithoutTouchingTheSqlText)
{
    const QStringList texts = {
        QStringLiteral("it's \"quoted\""),
        QStringLiteral("a; DROP TABLE item; --"),
        QStringLiteral("line one\nline two\r\n"),
        QStringLiteral("Grüße, 日本語, Українська, 🙂"),
        QStringLiteral("?1 :name @x $y"),
    };
    // The length is given because the data holds zero bytes. Without it the array would end at the
    // first byte and be empty, and a blob cut off at a zero would go unnoticed.
    const QByteArray blob("\0a\0b\xff\0", 6);
    for (const QString &text : texts)
        await(worker.insert(QStringLiteral("INSERT INTO item (title, data) VALUES (?, ?)"), { text, blob }));

    // Ids rise with each insert, so sorting by id puts row i beside texts[i].
    const auto rows = await(worker.query(QStringLiteral("SELECT title, data FROM item ORDER BY id")));
    ASSERT_EQ(rows.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(rows.at(i).at(0).toString(), texts.at(i));
        EXPECT_EQ(rows.at(i).at(1).toByteArray(), blob);
    }
    EXPECT_EQ(count(), texts.size()); // the table survived the "DROP TABLE" text
}

TEST_F(SqlWorkerTest, ReportsRowIdsChangesAndTypedColumns)
{
    const qint64 id =
        await(worker.insert(QStringLiteral("INSERT INTO item (title) VALUES (?)"), { QStringLiteral("a") }));
    EXPECT_GT(id, 0);
    await(worker.insert(QStringLiteral("INSERT INTO item (title) VALUES (?)"), { QStringLiteral("b") }));
    // SQLite counts the rows an UPDATE matches, not those whose value differs. Both rows already
    // hold NULL in data and the result is still 2.
    EXPECT_EQ(await(worker.update(QStringLiteral("UPDATE item SET data = ?"), { QVariant() })), 2);

    const SqlResult result = await(worker.execute(
        QStringLiteral("SELECT id, title, data, 1.5 AS ratio FROM item WHERE id = ?"), { id }));
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.columns, (QStringList { "id", "title", "data", "ratio" }));
    EXPECT_EQ(result.rows[0][0].typeId(), QMetaType::LongLong);
    EXPECT_TRUE(result.rows[0][2].isNull());
    EXPECT_DOUBLE_EQ(result.rows[0][3].toDouble(), 1.5);
    EXPECT_EQ(result.maps().at(0).value("title").toString(), "a");
}

TEST_F(SqlWorkerTest, ErrorsCarrySqliteCodeAndMessage)
{
    await(worker.insert(QStringLiteral("INSERT INTO item (title) VALUES (?)"), { QStringLiteral("same") }));
    try {
        await(
            worker.insert(QStringLiteral("INSERT INTO item (title) VALUES (?)"), { QStringLiteral("same") }));
        FAIL() << "a duplicate title must fail";
    } catch (const SqlException &error) {
        // The plain code names the class of error and the extended one the exact rule, here
        // UNIQUE, so both are carried.
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT);
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
        EXPECT_TRUE(error.message().contains("UNIQUE"));
        EXPECT_FALSE(error.message().contains("same")); // no bound value in the text
    }
    EXPECT_THROW(await(worker.query(QStringLiteral("SELEC nonsense"))), SqlException);
    // SQLite itself would read an unbound parameter as NULL. The worker has to refuse a list of
    // values that is too short instead.
    EXPECT_THROW(await(worker.query(QStringLiteral("SELECT ?"), {})), SqlException);
}

TEST_F(SqlWorkerTest, FailingBatchStopsAndRollsBackAsAWhole)
{
    const QString insert = QStringLiteral("INSERT INTO item (title) VALUES (?)");
    // "one" and "two" go in before the second "one" breaks the UNIQUE rule. The count of 0 shows
    // that these two were taken back.
    EXPECT_THROW(await(worker.batch({ { insert, { "one" } },
                                      { insert, { "two" } },
                                      { insert, { "one" } },
                                      { insert, { "three" } } })),
                 SqlException);
    EXPECT_EQ(count(), 0);

    // The same titles can be inserted now only because nothing of the failed batch is left; a
    // leftover "one" would break the UNIQUE rule.
    await(worker.batch({ { insert, { "one" } }, { insert, { "two" } } }));
    EXPECT_EQ(count(), 2);
}

TEST_F(SqlWorkerTest, BatchInsideTransactionLeavesTheDecisionToIt)
{
    const QString insert = QStringLiteral("INSERT INTO item (title) VALUES (?)");
    await(worker.beginImmediate());
    await(worker.insert(insert, { "kept" }));
    // "x" goes in, then "kept" collides with the row inserted above. The batch must not roll back
    // here, since that would also undo the caller's own insert.
    EXPECT_THROW(await(worker.batch({ { insert, { "x" } }, { insert, { "kept" } } })), SqlException);
    await(worker.commit());
    // The batch's first statement ran inside the caller's transaction and was committed with it.
    EXPECT_EQ(count(), 2);

    await(worker.beginImmediate());
    await(worker.insert(insert, { "gone" }));
    await(worker.rollback());
    EXPECT_EQ(count(), 2);
}

} // namespace

namespace {

TEST_F(SqlWorkerTest, TheStatementCacheMakesRoomByDroppingTheLeastRecentlyUsed)
{
    const QString hot = QStringLiteral("SELECT COUNT(*) FROM item WHERE id > ?");
    for (int i = 0; i < 300; ++i) {
        // The number becomes part of the SQL text, so each round prepares a different statement.
        // With the hot one that makes 301 texts, far more than the 128 allowed below.
        await(worker.query(QStringLiteral("SELECT %1 FROM item").arg(i)));
        await(worker.query(hot, { 0 }));
    }
    // Runs as a job because the connection is used on the worker's thread. sqlite3_next_stmt lists
    // the statements still prepared on it, which shows the cache from outside.
    QFuture<QStringList> statements = worker.run<QStringList>([](sqlite3 *db) {
        QStringList texts;
        for (sqlite3_stmt *stmt = sqlite3_next_stmt(db, nullptr); stmt; stmt = sqlite3_next_stmt(db, stmt))
            texts.append(QString::fromUtf8(sqlite3_sql(stmt)));
        return texts;
    });
    statements.waitForFinished();
    const QStringList prepared = statements.result();
    EXPECT_LE(prepared.size(), 128);
    // Used in each round, so it was always among the latest two and must survive. "SELECT 0" was
    // used once, at the very start, and must be gone.
    EXPECT_TRUE(prepared.contains(hot));
    EXPECT_TRUE(prepared.contains(QStringLiteral("SELECT 299 FROM item")));
    EXPECT_FALSE(prepared.contains(QStringLiteral("SELECT 0 FROM item")));
}

} // namespace
