/*
 * Puts Timing rows into the database through the fixture and checks what a TimingDataRepository on
 * the same source reads back, then what its deletion leaves in the table. Writing the rows without
 * the repository allows timings with a missing parent, a parent of another kind or a deleted
 * state. Which timings a read returns depends here on start date, stop date, parent kind and id,
 * and state. The deletion runs first inside a transaction that fails and then on its own, so the
 * second run starts from the rows as they were inserted.
 */
#include "core/data/datasource/data_source.h"
#include "core/data/repository/timing_data_repository.h"
#include "core/domain/model/qv_timing.h"
#include "support/reads_fixture.h"

using testing_support::await;

namespace {

class TimingStorageTest : public ReadsTest
{
protected:
    // Nothing here checks that parentId names a row of parentType, which is what lets a test
    // create orphans. An empty stop is stored as null and means the timing still runs. The values
    // 1 for is_synced and 100 for changed_date are ones the deletion test later expects to see
    // replaced.
    void timing(const char *uuid, QVObjectType parentType, qint64 parentId, const QDateTime &start,
                std::optional<QDateTime> stop, int state = 0)
    {
        insert(QStringLiteral("Timing"),
               { { QStringLiteral("uuid"), QString::fromLatin1(uuid) },
                 { QStringLiteral("parent_id"), parentId },
                 { QStringLiteral("parent_type"), enumCode(parentType) },
                 { QStringLiteral("start_date"), instant(start) },
                 { QStringLiteral("stop_date"), stop ? instant(*stop) : QVariant() },
                 { QStringLiteral("state"), state },
                 { QStringLiteral("is_synced"), 1 },
                 { QStringLiteral("changed_date"), 100 } });
    }

    std::shared_ptr<TimingRepository> repository = std::make_shared<TimingDataRepository>(source);
};

TEST_F(TimingStorageTest, TheTimingsOfAPeriodAreDecidedByTheirStart)
{
    const qint64 taskId = task(QStringLiteral("t"));
    const qint64 projectId = object(QStringLiteral("Project"), QStringLiteral("p"));
    const qint64 office =
        scalar(QStringLiteral("SELECT internal_id FROM Context WHERE uuid = 'office'")).toLongLong();
    // Runs from 23:30 on day 4 to 01:00 on day 5. It overlaps the period asked for below but is
    // not expected in it, since the stop date plays no part.
    timing("overnight", QVObjectType::task, taskId, at(4, 23, 30), at(5, 1));
    timing("first_second", QVObjectType::task, taskId, at(5), at(5, 1));
    timing("last_second", QVObjectType::project, projectId, at(6, 23, 59, 59), at(7, 1));
    timing("next_day", QVObjectType::task, taskId, at(7), at(7, 1));
    timing("context", QVObjectType::context, office, at(5, 10), std::nullopt);
    // By their start, 10:00 on day 5, this and the next two rows would fit the period. State 1, a
    // parent id without a row, and a parent kind that does not match the id keep them out.
    timing("deleted", QVObjectType::task, taskId, at(5, 10), at(5, 11), 1);
    timing("orphan", QVObjectType::task, 999, at(5, 10), at(5, 11));
    timing("checklist_parent", QVObjectType::checklist, taskId, at(5, 10), at(5, 11));

    // The time of day in both bounds is ignored: 15:00 on day 5 to 08:00 on day 6 covers both days
    // whole. So first_second, 15 hours before the lower bound, is in, and next_day, at midnight of
    // day 7, is out.
    const QList<QVTiming> timings = await(repository->getTimingsForPeriod(at(5, 15), at(6, 8)));
    EXPECT_EQ(uuids(timings), (QStringList { "context", "first_second", "last_second" }));
    for (const QVTiming &timing : timings)
        EXPECT_EQ(
            timing.parentUuid,
            timing.uuid == QLatin1String("last_second")
                ? QStringLiteral("p")
                : (timing.uuid == QLatin1String("context") ? QStringLiteral("office") : QStringLiteral("t")));
    // Equal bounds are not an empty period but the whole of that day.
    EXPECT_EQ(uuids(await(repository->getTimingsForPeriod(at(5), at(5)))),
              (QStringList { "context", "first_second" }));
    EXPECT_EQ(uuids(await(repository->getTimings(taskId, QVObjectType::task))),
              (QStringList { "first_second", "next_day", "overnight" }));
}

TEST_F(TimingStorageTest, TheRunningTiming)
{
    // The task itself is deleted, yet its running timing is expected below with parent uuid "t": a
    // deleted parent does not hide a timing, a missing one does.
    const qint64 taskId = task(QStringLiteral("t"), { { QStringLiteral("state"), 1 } });
    EXPECT_EQ(await(repository->getGlobalActiveTiming()), std::nullopt);

    // Never returned: a parent row that does not exist, a parent of another kind.
    timing("orphan", QVObjectType::task, 999, at(5, 10), std::nullopt);
    timing("checklist_parent", QVObjectType::checklist, taskId, at(5, 10), std::nullopt);
    timing("stopped", QVObjectType::task, taskId, at(5, 8), at(5, 9));
    EXPECT_EQ(await(repository->getGlobalActiveTiming()), std::nullopt);

    // A deleted running timing is the system's running timing, but not the object's.
    timing("deleted_running", QVObjectType::task, taskId, at(5, 11), std::nullopt, 1);
    const std::optional<QVTiming> running = await(repository->getGlobalActiveTiming());
    ASSERT_TRUE(running);
    EXPECT_EQ(running->uuid, QStringLiteral("deleted_running"));
    EXPECT_EQ(running->parentUuid, QStringLiteral("t"));
    EXPECT_EQ(running->parentType, QVObjectType::task);
    EXPECT_EQ(await(repository->getActiveTiming(taskId, QVObjectType::task)), std::nullopt);

    // deleted_running still has no stop date, so the state must decide which of the two the
    // object's lookup returns.
    timing("running", QVObjectType::task, taskId, at(5, 11, 30), std::nullopt);
    EXPECT_EQ(await(repository->getActiveTiming(taskId, QVObjectType::task))->uuid,
              QStringLiteral("running"));
    EXPECT_EQ(await(source->getObject<QVTiming>(QStringLiteral("stopped")))->stopDate, at(5, 9));
}

// The repository is built on the transaction's source, which makes the deletion part of that
// transaction. The throw comes after the deletion has finished, so there is something to roll
// back. Parameters taken by value stay alive in the coroutine frame across the co_await.
QCoro::Task<> deleteThenFail(std::shared_ptr<DataSource> transaction, qint64 projectId)
{
    TimingDataRepository inside(transaction);
    co_await inside.deleteAllTimings(projectId, QVObjectType::project);
    throw std::runtime_error("the action fails");
}

TEST_F(TimingStorageTest, DeletingAnObjectsTimingsMarksEachWithOneStamp)
{
    // The offset in seconds is added to the clock when rows are stamped: at second 1000 the stamp
    // is 980.
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), -20));
    const qint64 projectId = object(QStringLiteral("Project"), QStringLiteral("p"));
    timing("a", QVObjectType::project, projectId, at(4, 9), at(4, 10));
    timing("b", QVObjectType::project, projectId, at(5, 9), std::nullopt);
    timing("c", QVObjectType::project, projectId, at(3, 9), at(3, 10), 1);
    timing("same_id_other_kind", QVObjectType::task, projectId, at(5, 9), at(5, 10));
    const QList<QVObjectState> all = { QVObjectState::active, QVObjectState::deleted,
                                       QVObjectState::completed, QVObjectState::archived,
                                       QVObjectState::hidden };
    EXPECT_EQ(await(repository->getTimingCount(all)), 4);

    // Inside a transaction the deletion belongs to it.
    EXPECT_THROW(
        await(source->transaction(DataSource::TransactionAction([projectId](std::shared_ptr<DataSource> tx) {
            return deleteThenFail(std::move(tx), projectId);
        }))),
        std::runtime_error);
    // This one is "c", deleted from the start; "a" and "b" came back with the rollback.
    EXPECT_EQ(await(repository->getTimingCount({ QVObjectState::deleted })), 1);

    await(repository->deleteAllTimings(projectId, QVObjectType::project));
    const QList<QVariantMap> stored = rows(
        QStringLiteral("SELECT uuid, state, changed_date, is_synced, stop_date FROM Timing ORDER BY uuid"));
    ASSERT_EQ(stored.size(), 4);
    // Sorted by uuid, rows 0 to 2 are "a", "b" and "c". "c" was deleted before, but it gets the
    // new stamp and loses its synced mark as well.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored.at(i).value(QStringLiteral("state")).toInt(), 1);
        EXPECT_EQ(stored.at(i).value(QStringLiteral("changed_date")).toLongLong(),
                  DateTimeExt::secondsSinceEpoch(now()) - 20);
        EXPECT_EQ(stored.at(i).value(QStringLiteral("is_synced")).toInt(), 0);
    }
    // Row 1 is "b", which was running: deleting a timing does not stop it.
    EXPECT_TRUE(stored.at(1).value(QStringLiteral("stop_date")).isNull());
    // Row 3 has the same parent id under another parent kind, so a deletion by id alone would have
    // hit it.
    EXPECT_EQ(stored.at(3).value(QStringLiteral("state")).toInt(), 0);
    EXPECT_EQ(await(repository->getTimingCount({ QVObjectState::active })), 1);
}

} // namespace
