/*
 * Runs the use case that writes timings against the fixture's store and checks the stored row, the
 * value handed back and the number of timing broadcasts. Saving, starting and stopping all
 * announce a change only after the caller has its result, so the tests call settle() before they
 * count. The fixture's now() keeps its value when a test moves the clock, which lets a test tell
 * an old stamp from a new one.
 */
#include "features/shared/timer/save_timing_use_case.h"
#include "support/timer_fixture.h"

using testing_support::await;

class SaveTimingTest : public TimerTest
{
protected:
    std::optional<QVTiming> storedTiming(const QString &uuid) { return stored<QVTiming>(uuid); }
    // Counts broadcasts about timings only, so changes to other kinds of object do not disturb the
    // numbers.
    int timingBroadcasts() const
    {
        return static_cast<int>(std::count_if(broadcasts.cbegin(), broadcasts.cend(),
                                              [](const auto &b) { return b.first == QVObjectType::timing; }));
    }
};

TEST_F(SaveTimingTest, SavesStampAndBroadcastOnceAfterTheResult)
{
    const QVTask task = storedTask(this->task("task"));
    // Rounding 750 milliseconds would give the next second, so a stamp equal to now() shows that
    // the fraction is cut off.
    Clock::setFixed(now().addMSecs(750));
    SaveTimingUseCase::RawData data { .parentType = QVObjectType::task,
                                      .parentUuid = task.uuid,
                                      .startDate = at(5, 9),
                                      .stopDate = at(5, 10),
                                      .uuid = QStringLiteral("manual") };
    const qint64 id = await(SaveTimingUseCase::fromRawData(timings, changes, data).exec());
    EXPECT_EQ(timingBroadcasts(), 0); // not before the caller has the result
    settle();
    EXPECT_EQ(timingBroadcasts(), 1);

    QVTiming saved = *storedTiming("manual");
    EXPECT_EQ(saved.internalId, id);
    EXPECT_FALSE(saved.isSynced);
    EXPECT_EQ(saved.changedDate, now()); // whole seconds
    // The row is marked as synced by hand to show that a save clears the mark again. Passing false
    // to exec() suppresses the broadcast, so the count stays at 1.
    saved.isSynced = true;
    EXPECT_EQ(await(SaveTimingUseCase(timings, changes, saved).exec(false)), id); // the same row again
    settle();
    EXPECT_EQ(timingBroadcasts(), 1);
    EXPECT_FALSE(storedTiming("manual")->isSynced);

    // Deleting a running timing stores its stop as well.
    const QVTiming runningTiming = timing(task, at(5, 11));
    // The clock still stands 750 milliseconds past the second here, and the stored stop must again
    // be a whole second.
    data = { .internalId = runningTiming.internalId,
             .parentType = QVObjectType::task,
             .parentUuid = task.uuid,
             .startDate = runningTiming.startDate,
             .state = QVObjectState::deleted,
             .stopDate = SaveTimingUseCase::now(),
             .uuid = runningTiming.uuid };
    await(SaveTimingUseCase::fromRawData(timings, changes, data).exec());
    EXPECT_EQ(storedTiming(runningTiming.uuid)->state, QVObjectState::deleted);
    EXPECT_EQ(storedTiming(runningTiming.uuid)->stopDate, now());
}

TEST_F(SaveTimingTest, StartingStopsEveryRunningTimingInOneStep)
{
    const QVProject project = this->project("project");
    const QVTask task = storedTask(this->task("task"));
    // Two timings run at once, on parents of different kinds, so stopping only those of the
    // started task would leave one behind.
    const QVTiming projectTiming = timing(project, at(5, 10));
    const QVTiming synced = timing(task, at(5, 11)); // a second one, as from another device

    const QVTiming started = await(SaveTimingUseCase::start(timings, changes, QVObjectType::task, task.uuid));
    ASSERT_TRUE(started.internalId);
    EXPECT_EQ(started.startDate, now());
    EXPECT_EQ(storedTiming(projectTiming.uuid)->stopDate, now());
    EXPECT_EQ(storedTiming(synced.uuid)->stopDate, now());
    // A timing stopped by a start counts as a local change and has to be synced again.
    EXPECT_FALSE(storedTiming(projectTiming.uuid)->isSynced);
    const QList<QVTiming> left = running();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().uuid, started.uuid);
    settle();
    // Two stops and one new row are announced together.
    EXPECT_EQ(timingBroadcasts(), 1);
}

TEST_F(SaveTimingTest, RacingStartsLeaveOneRunningTiming)
{
    const QVTask first = storedTask(task("first"));
    const QVTask second = storedTask(task("second"));
    // Both starts are created before either is awaited, so the second does not wait for the caller
    // to receive the first. The later one wins, and the earlier is stored with a stop date instead
    // of being dropped.
    auto a = SaveTimingUseCase::start(timings, changes, QVObjectType::task, first.uuid);
    auto b = SaveTimingUseCase::start(timings, changes, QVObjectType::task, second.uuid);
    const QVTiming startedA = await(std::move(a));
    const QVTiming startedB = await(std::move(b));
    const QList<QVTiming> left = running();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().uuid, startedB.uuid);
    EXPECT_TRUE(storedTiming(startedA.uuid)->stopDate);
}

TEST_F(SaveTimingTest, StopNeverMovesAStopNorRevivesADeletedTiming)
{
    const QVTask task = storedTask(this->task("task"));
    const QVTiming first = timing(task, at(5, 9));
    // The result lists the timings this call really stopped, so an empty list means there was
    // nothing to do.
    EXPECT_EQ(await(SaveTimingUseCase::stop(timings, changes, { first.uuid })).size(), 1);
    // A minute later a second stop would write a different time, which the comparison with the
    // unmoved now() would reveal.
    Clock::setFixed(now().addSecs(60));
    EXPECT_TRUE(await(SaveTimingUseCase::stop(timings, changes, { first.uuid })).isEmpty()); // double stop
    EXPECT_EQ(storedTiming(first.uuid)->stopDate, now()); // the first stop stays

    // A card still holding a timing that was deleted meanwhile.
    const QVTiming stale = timing(task, at(5, 10));
    // Saved directly through the source, so no broadcast is counted for it. Its stop at 11:00
    // differs from the current noon, so an overwritten stop would show.
    QVTiming deleted = stale;
    deleted.state = QVObjectState::deleted;
    deleted.stopDate = at(5, 11);
    await(source->saveObject(deleted));
    EXPECT_TRUE(await(SaveTimingUseCase::stop(timings, changes, { stale.uuid })).isEmpty());
    EXPECT_EQ(storedTiming(stale.uuid)->state, QVObjectState::deleted);
    EXPECT_EQ(storedTiming(stale.uuid)->stopDate, at(5, 11));
    settle();
    EXPECT_EQ(timingBroadcasts(), 1); // only the stop that stopped something
}
