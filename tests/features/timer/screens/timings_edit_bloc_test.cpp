/*
 * Tests the bloc behind the timing editor: how it corrects picked dates, and what it writes on
 * save and delete. A test stores a timing, opens an editor on a row made from it, and sends events
 * one at a time, each handled before the next. Results are read from the bloc's state while
 * editing, and from the source after a save or delete, so that they show what was really stored.
 */
#include "features/shared/timer/save_timing_use_case.h"
#include "features/shared/timer/timings_edit_bloc.h"
#include "support/timer_fixture.h"

using testing_support::waitUntil;

class TimingsEditBlocTest : public TimerTest
{
protected:
    void TearDown() override
    {
        delete bloc;
        TimerTest::TearDown();
    }
    static std::shared_ptr<TimingItemInfo> rowOf(const QVTiming &timing)
    {
        auto row = std::make_shared<TimingItemInfo>();
        row->uuid = timing.uuid;
        row->timingId = timing.internalId;
        row->startDate = timing.startDate;
        row->stopDate = timing.stopDate;
        row->parentType = timing.parentType;
        row->parentUuid = timing.parentUuid;
        return row;
    }
    // Replaces the editor left by an earlier call, so one test can open several in turn and
    // unsaved edits go with the old bloc.
    void open(std::shared_ptr<const TimingItemInfo> row)
    {
        delete bloc;
        bloc = new TimingsEditBloc(services, std::move(row));
        send(TEInitEvent {});
    }
    void send(TimingsEditEvent event)
    {
        bloc->add(std::move(event));
        // A timeout ends only this helper; the calling test runs on with its next step.
        ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    }
    std::optional<QVTiming> storedTiming(const QString &uuid)
    {
        return testing_support::await(source->getObject<QVTiming>(uuid));
    }
    std::pair<QDateTime, QDateTime> dates() const
    {
        // The start must be set. A missing stop becomes a null QDateTime, which equals no real
        // date.
        return { *bloc->state().startDate, bloc->state().stopDate.value_or(QDateTime()) };
    }

    TimingsEditBloc *bloc = nullptr;
};

// One picked value, and the start and stop expected after it. changesStart tells which side the
// value is picked for.
struct EditCase
{
    bool changesStart;
    QDateTime value;
    QDateTime start;
    QDateTime stop;
};

// A finished timing on 4 March 09:00-17:00: the changed side stays, the other yields.
TEST_F(TimingsEditBlocTest, ValidatorKeepsTheStopAfterTheStart)
{
    const QVTask task = storedTask(this->task("T"));
    const QVTiming finished = timing(task, at(4, 9), at(4, 17));
    // The side not picked first moves to the picked day with its own time of day: a start on 5
    // March 08:00 takes the stop to 5 March 17:00. If the order is still wrong, it takes the
    // picked value: with a start at 18:00 that day, 17:00 is too early and the stop becomes 18:00.
    const EditCase cases[] = {
        { true, at(4, 17, 30), at(4, 17, 30), at(4, 17, 30) },
        { false, at(4, 8, 30), at(4, 8, 30), at(4, 8, 30) },
        { true, at(5, 8), at(5, 8), at(5, 17) },
        { true, at(5, 18), at(5, 18), at(5, 18) },
        { false, at(3, 16), at(3, 9), at(3, 16) },
        { false, at(3, 8), at(3, 8), at(3, 8) },
        // Picked values lose their seconds.
        { true, at(4, 10).addSecs(42), at(4, 10), at(4, 17) },
    };
    for (const EditCase &c : cases) {
        open(rowOf(finished));
        if (c.changesStart)
            send(TEStartDateChangedEvent { c.value });
        else
            send(TEStopDateChangedEvent { c.value });
        EXPECT_EQ(dates(), std::pair(c.start, c.stop)) << c.value.toString().toStdString();
    }
}

TEST_F(TimingsEditBlocTest, NewTimingStartsAsZeroLengthAtTheCurrentMinute)
{
    Clock::setFixed(now().addSecs(42));
    auto row = std::make_shared<TimingItemInfo>();
    row->uuid = QStringLiteral("fresh");
    row->parentUuid = storedTask(task("T")).uuid;
    open(row);
    EXPECT_TRUE(bloc->state().isAddingTime);
    EXPECT_FALSE(bloc->state().inProgress);
    // The clock stands at 12:00:42 and the row has no dates, so both sides begin at 12:00:00.
    EXPECT_EQ(dates(), std::pair(now(), now()));
    send(TESaveEvent {});
    const std::optional<QVTiming> saved = storedTiming("fresh");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->startDate, now());
    EXPECT_EQ(saved->stopDate, now());
}

TEST_F(TimingsEditBlocTest, RunningTimingKeepsRunningAndAStopFromElsewhereStays)
{
    const QVTask task = storedTask(this->task("T"));
    const QVTiming running = timing(task, at(5, 11));
    open(rowOf(running));
    EXPECT_TRUE(bloc->state().inProgress);
    // A start after now is held at the current minute.
    send(TEStartDateChangedEvent { at(5, 13) });
    EXPECT_EQ(bloc->state().startDate, now());
    send(TEStartDateChangedEvent { at(5, 10, 15) });
    send(TESaveEvent {});
    std::optional<QVTiming> saved = storedTiming(running.uuid);
    EXPECT_EQ(saved->startDate, at(5, 10, 15));
    EXPECT_FALSE(saved->stopDate);

    // Stopped elsewhere while the page was open.
    open(rowOf(*saved));
    // The open editor still holds a row without a stop. Its save must change the start and keep
    // the stop that was stored meanwhile.
    testing_support::await(SaveTimingUseCase::stop(timings, changes, { running.uuid }));
    send(TEStartDateChangedEvent { at(5, 10) });
    send(TESaveEvent {});
    saved = storedTiming(running.uuid);
    EXPECT_EQ(saved->startDate, at(5, 10));
    EXPECT_EQ(saved->stopDate, now());
}

TEST_F(TimingsEditBlocTest, UnchangedResaveKeepsSecondsAndDeleteWritesTheStoredDates)
{
    const QVTask task = storedTask(this->task("T"));
    const QVTiming finished = timing(task, at(4, 10).addSecs(942), at(4, 11).addSecs(5));
    open(rowOf(finished));
    send(TESaveEvent {});
    // 942 seconds make this 10:15:42. Only picked values lose their seconds, so an untouched start
    // must not become 10:15:00.
    EXPECT_EQ(storedTiming(finished.uuid)->startDate, at(4, 10).addSecs(942));

    open(rowOf(finished));
    send(TEStopDateChangedEvent { at(4, 20) });
    send(TEDeleteEvent { bloc->row() });
    const std::optional<QVTiming> deleted = storedTiming(finished.uuid);
    EXPECT_EQ(deleted->state, QVObjectState::deleted);
    // The stop of 20:00 was picked but not saved, and deleting must not write it.
    EXPECT_EQ(deleted->stopDate, at(4, 11).addSecs(5));

    const QVTiming running = timing(task, at(5, 11));
    open(rowOf(running));
    send(TEDeleteEvent { bloc->row() });
    // Deleting a running timing also stops it at the current time, so no deleted timing is left
    // without a stop.
    EXPECT_EQ(storedTiming(running.uuid)->stopDate, now());
    EXPECT_EQ(storedTiming(running.uuid)->state, QVObjectState::deleted);
}
