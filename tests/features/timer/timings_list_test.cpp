/*
 * Checks the rows and day sections that the timings list builds for one task, and what deleting a
 * running row does to the stored timing. Timings are stored first, then the bloc is asked for its
 * data and waited on until idle. The state is flattened to strings, so that order, grouping and
 * totals are compared in one go.
 */
#include "features/shared/timer/timings_view_bloc.h"
#include "support/timer_fixture.h"

using testing_support::waitUntil;

class TimingsListTest : public TimerTest
{
protected:
    // Returns void, as ASSERT_TRUE requires; on a timeout the assertion ends this helper and not
    // the calling test.
    void load(TimingsViewBloc &bloc)
    {
        bloc.add(TVRequestDataEvent {});
        ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    }
    static QStringList rows(const TimingsViewState &state)
    {
        QStringList result;
        for (const TimingsViewItem &item : state.items)
            result.append(item.name + "-" + item.stopTitle + " " + item.secondaryText);
        return result;
    }
    static QStringList sections(const TimingsViewState &state)
    {
        QStringList result;
        // The number after @ is the index of the section's first row in items.
        for (const TimingsViewSection &section : state.sections)
            result.append(QStringLiteral("%1 %2 @%3")
                              .arg(section.dateTitle, section.durationTitle)
                              .arg(section.firstIndex));
        return result;
    }
};

TEST_F(TimingsListTest, RunningFirstThenByStopInDaySections)
{
    const QVTask task = storedTask(this->task("task"), "vorn_box");
    timing(task, at(5, 8), at(5, 9));
    timing(task, at(5, 8, 30), at(5, 9, 30)); // overlaps: the day counts 1.5 hours
    // Its stop at 7:00 places it among today's rows, but it is filed under the day it started, so
    // it splits today into two sections.
    timing(task, at(4, 23), at(5, 7)); // started yesterday, stopped this morning
    timing(task, at(5, 6), at(5, 6, 30));
    timing(task, at(5, 11, 30)); // running
    // The last argument is the month, so this is 26 February.
    timing(task, at(26, 10, 0, 2), at(26, 11, 0, 2)); // last week
    TimingsViewBloc bloc(services, QVObjectType::task, task.uuid);
    load(bloc);
    EXPECT_EQ(rows(bloc.state()),
              (QStringList { "11:30-Now 00:30:00", "8:30-9:30 01:00:00", "8:00-9:00 01:00:00",
                             "23:00-7:00 08:00:00", "6:00-6:30 00:30:00", "10:00-11:00 01:00:00" }));
    // A day's total counts the timings that started on it, time covered twice once (6:00-6:30
    // lies inside the night's timing).
    EXPECT_EQ(sections(bloc.state()),
              (QStringList { "Today, March 5 02:00:00 @0", "Yesterday, March 4 08:00:00 @3",
                             "Today, March 5 02:00:00 @4", "February 26 01:00:00 @5" }));
}

TEST_F(TimingsListTest, DeletingTheRunningTimingStopsIt)
{
    const QVTask task = storedTask(this->task("task"), "vorn_box");
    const QVTiming runningTiming = timing(task, at(5, 11));
    TimingsViewBloc bloc(services, QVObjectType::task, task.uuid);
    load(bloc);
    ASSERT_EQ(bloc.state().items.size(), 1);
    bloc.add(TVDeleteEvent { bloc.state().items.first() });
    ASSERT_TRUE(waitUntil([&] { return bloc.state().items.isEmpty(); }));
    // Deleting keeps the record and marks it. The stop date has to be set as well, or the record
    // would be left without an end.
    const QVTiming deleted = *stored<QVTiming>(runningTiming.uuid);
    EXPECT_EQ(deleted.state, QVObjectState::deleted);
    EXPECT_EQ(deleted.stopDate, now());
    EXPECT_TRUE(running().isEmpty());
}
