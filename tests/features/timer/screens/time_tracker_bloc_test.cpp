/*
 * Drives the time tracker's bloc through its events and checks the rows, totals and page numbers
 * it shows, then tests the date arithmetic behind the pages by itself. A test first stores tasks,
 * parents and timings, then sends an event through loaded(), which creates the bloc on first use
 * and waits for the new state. Ticks and broadcasts do not go through loaded(), so those tests
 * wait on the bloc themselves. Page 10000 is the period that contains today, and each page below
 * it lies one day, week or month further back.
 */
#include "core/domain/model/qv_folder.h"
#include "features/shared/timer/save_timing_use_case.h"
#include "features/timer/time_tracker/time_tracker_bloc.h"
#include "features/timer/time_tracker/time_tracker_period.h"
#include "support/timer_fixture.h"

using testing_support::waitUntil;
namespace TP = TimeTrackerPeriod;

class TimeTrackerBlocTest : public TimerTest
{
protected:
    void TearDown() override
    {
        // The bloc works on the fixture's services, so it goes before the base class tears those
        // down. Deleting is harmless if no test step created it.
        delete bloc;
        TimerTest::TearDown();
    }
    // Returns a reference to the bloc's own state, so what a caller holds changes with later
    // events; copy it to compare before and after.
    const TimeTrackerState &loaded(TimeTrackerEvent event)
    {
        if (!bloc)
            bloc = new TimeTrackerBloc(services);
        const int before = loads;
        QObject::connect(bloc, &BlocBase::stateChanged, bloc, [this] { ++loads; });
        bloc->add(std::move(event));
        // Being idle is not enough, as the bloc may not have begun the event yet. Requiring a
        // state change as well makes sure the load has happened.
        EXPECT_TRUE(waitUntil([&] { return !bloc->isBusy() && loads > before; }));
        // Without this, each further call would leave one more counter connected and a single
        // change would be counted several times.
        QObject::disconnect(bloc, &BlocBase::stateChanged, bloc, nullptr);
        return bloc->state();
    }
    // One "uuid=duration" string per row, in list order, so a single comparison checks both order
    // and times.
    static QStringList rows(const TimeTrackerState &state)
    {
        QStringList out;
        for (const TTListObjectData &row : state.listItems)
            out.append(row.uuid + QLatin1Char('=') + row.durationTitle);
        return out;
    }

    TimeTrackerBloc *bloc = nullptr;
    int loads = 0;
};

// A task inside project P in folder F (in folder G) that carries context C and its sub-context
// C2: every ancestor and context gets the task's hour once; the rows without own timings follow
// the timed ones as tasks, projects, folders, contexts.
TEST_F(TimeTrackerBlocTest, RollsTimeUpToAncestorsAndContextsOnce)
{
    save(object<QVFolder>("G"));
    QVFolder f = object<QVFolder>("F");
    f.parentUuid = QStringLiteral("G");
    save(f);
    project("P", QStringLiteral("F"));
    context("C");
    context("C2", QStringLiteral("C"));
    QVTask t = task("T");
    // C is named directly and is also the parent of C2, so the task reaches it in two ways but may
    // add its hour only once.
    t.contextUuids = { "C2", "C" };
    const QVTask stored = storedTask(t, "P");
    const QVTask other = storedTask(task("U"), "P");
    timing(stored, at(5, 9), at(5, 10));
    // U overlaps T by half an hour and ended later: it comes first.
    timing(other, at(5, 9, 30), at(5, 10, 30));

    const TimeTrackerState &state = loaded(TrackerInitEvent {});
    const QStringList shown = rows(state);
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown.mid(0, 3), QStringList({ "U=01:00:00", "T=01:00:00", "P=02:00:00" }));
    // The order within the folders and within the contexts is left open, so both pairs are sorted
    // before comparing.
    QStringList folders = shown.mid(3, 2);
    QStringList contexts = shown.mid(5, 2);
    folders.sort();
    contexts.sort();
    EXPECT_EQ(folders, QStringList({ "F=02:00:00", "G=02:00:00" }));
    // C2 sorts before C because the digit 2 comes before the equals sign. U carries no context, so
    // only T's hour arrives here.
    EXPECT_EQ(contexts, QStringList({ "C2=01:00:00", "C=01:00:00" }));
    // The total counts overlapping time once, 9:00 to 10:30, while the project row adds up the two
    // task hours.
    EXPECT_EQ(state.totalDurationTitle, "01:30:00");
    EXPECT_FALSE(state.activeDurationTitle);
    EXPECT_EQ(state.currentPage, TP::todayPage);
}

TEST_F(TimeTrackerBlocTest, WeekAndMonthSortByTotalAndViewSwitchKeepsThePage)
{
    const QVTask a = storedTask(task("A"));
    const QVTask b = storedTask(task("B"));
    timing(a, at(4, 9), at(4, 10));
    timing(b, at(5, 8), at(5, 11));
    // Two weeks earlier (Monday-first weeks): 19 to 25 February.
    timing(a, at(20, 9, 0, 2), at(20, 9, 30, 2));

    // Tasks without a project are gathered in the "vorn_box" row. A has no timing on the 5th and
    // is missing from the day.
    EXPECT_EQ(rows(loaded(TrackerInitEvent {})), QStringList({ "B=03:00:00", "vorn_box=03:00:00" }));
    loaded(TrackerDateChangedEvent { at(21, 0, 0, 2), 9998 });
    const TimeTrackerState &week = loaded(TrackerViewTypeChangedEvent { TimeTrackerViewType::week });
    // The switch keeps the page number and derives the date from it: two weeks before Tuesday 5
    // March is 20 February, not the 21st that was selected.
    EXPECT_EQ(week.currentPage, 9998);
    EXPECT_EQ(week.selectedDate, at(20, 0, 0, 2));
    EXPECT_EQ(rows(week), QStringList({ "A=00:30:00", "vorn_box=00:30:00" }));
    EXPECT_EQ(week.previousPage, 9998);

    loaded(TrackerDateChangedEvent { at(5), TP::todayPage });
    const TimeTrackerState &month = loaded(TrackerViewTypeChangedEvent { TimeTrackerViewType::month });
    // Sorting by total puts the collecting row first, with 3 hours of B and 1 hour of A. The half
    // hour in February falls outside the month.
    EXPECT_EQ(rows(month).first(), "vorn_box=04:00:00");
    EXPECT_EQ(rows(month).mid(1), QStringList({ "B=03:00:00", "A=01:00:00" }));
    EXPECT_EQ(month.totalDurationTitle, "04:00:00");
}

TEST_F(TimeTrackerBlocTest, OccurrenceEventsOfTheDayMarkRecurringTasks)
{
    // The series starts on 1 March and repeats daily, so the 5th has an occurrence. The two copies
    // differ only in uuid and title.
    QVTask done = recurring("Done", at(1, 9), at(1, 10), Repetition(RepetitionType::daily));
    QVTask skipped = done;
    skipped.uuid = skipped.title = QStringLiteral("Skipped");
    QVTask elsewhere = done;
    elsewhere.uuid = elsewhere.title = QStringLiteral("Elsewhere");
    for (const QVTask &value : { done, skipped, elsewhere })
        timing(storedTask(value), at(5, 8), at(5, 9));
    saveEvent("Done", at(5));
    saveEvent("Skipped", at(5), QVEventType::skipped);
    saveEvent("Elsewhere", at(4));

    const TimeTrackerState &state = loaded(TrackerInitEvent {});
    // Looked up by uuid, because neither the order nor the extra "vorn_box" row matters here.
    QHash<QString, std::pair<bool, bool>> flags;
    for (const TTListObjectData &row : state.listItems)
        flags.insert(row.uuid, { row.completed, row.skipped });
    EXPECT_EQ(flags.value("Done"), std::pair(true, false));
    // A skipped occurrence counts as completed too; the second flag tells the two apart.
    EXPECT_EQ(flags.value("Skipped"), std::pair(true, true));
    EXPECT_EQ(flags.value("Elsewhere"), std::pair(false, false));
}

TEST_F(TimeTrackerBlocTest, TicksAdvanceOnlyWhatIsInView)
{
    const QVTask task = storedTask(this->task("Run"));
    timing(task, at(5, 9), at(5, 10));
    timing(task, at(5, 11, 30));

    const TimeTrackerState &today = loaded(TrackerInitEvent {});
    EXPECT_EQ(today.activeTimingTaskUuid, "Run");
    // The finished hour from 9:00 and the running half hour since 11:30 belong to the same task
    // and are added together.
    EXPECT_EQ(today.activeDurationTitle, "01:30:00");
    EXPECT_EQ(today.totalDurationTitle, "01:30:00");
    // The clock stays at noon, so the two extra seconds come from the tick events, one second for
    // each.
    bloc->add(TrackerTimerTickEvent {});
    bloc->add(TrackerTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(bloc->state().activeDurationTitle, "01:30:02");
    EXPECT_EQ(bloc->state().totalDurationTitle, "01:30:02");

    const TimeTrackerState &yesterday = loaded(TrackerDateChangedEvent { at(4), 9999 });
    // A copy is needed, since the reference would follow the bloc and the comparison below would
    // hold whatever the tick did.
    const TimeTrackerState before = yesterday;
    bloc->add(TrackerTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(bloc->state(), before);
    // The total of the page just left is kept with the seconds its ticks had added.
    EXPECT_EQ(before.previousTotalDurationTitle, "01:30:02");
}

// While T runs, its project, folder and context rows tick with it; U's row stays.
TEST_F(TimeTrackerBlocTest, RolledUpRowsTickWithTheRunningTask)
{
    save(object<QVFolder>("F"));
    project("P", QStringLiteral("F"));
    context("C");
    QVTask t = task("T");
    t.contextUuids = { "C" };
    timing(storedTask(t, "P"), at(5, 11));
    timing(storedTask(task("U"), "P"), at(5, 9), at(5, 10));

    loaded(TrackerInitEvent {});
    bloc->add(TrackerTimerTickEvent {});
    bloc->add(TrackerTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    QStringList shown = rows(bloc->state());
    shown.sort();
    // P and F start at two hours, from T and U, and C at T's single hour; each gains the two
    // ticks. T's row keeps the time from the load.
    EXPECT_EQ(shown, QStringList({ "C=01:00:02", "F=02:00:02", "P=02:00:02", "T=01:00:00", "U=01:00:00" }));
    EXPECT_EQ(bloc->state().activeDurationTitle, "01:00:02"); // T's own box shows this
}

TEST_F(TimeTrackerBlocTest, TimingBroadcastReloadsTheShownPage)
{
    const QVTask task = storedTask(this->task("T"));
    loaded(TrackerInitEvent {});
    EXPECT_TRUE(bloc->state().listItems.isEmpty());
    EXPECT_EQ(bloc->state().totalDurationTitle, "00:00:00");
    QVTiming value(task.uuid, QVObjectType::task, at(5, 10));
    value.stopDate = at(5, 11);
    value.uuid = QStringLiteral("new");
    testing_support::await(SaveTimingUseCase(timings, changes, value).exec());
    // The test sends no event for this reload; the broadcast of the save triggers it. The two rows
    // are T and the "vorn_box" row.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().listItems.size() == 2; }));
    EXPECT_EQ(bloc->state().totalDurationTitle, "01:00:00");
}

struct PageCase
{
    QDate date;
    TimeTrackerViewType type;
    // 0 stands for Monday and 6 for Sunday.
    int firstWeekday;
    int page;
};

// Today: Tuesday 5 March 2024 (Berlin changes to summer time on 31 March).
TEST(TimeTrackerPeriodTest, PagesOfDates)
{
    const QDate today(2024, 3, 5);
    // Pages count calendar units, not elapsed hours. From Monday 4 March to 1 April is 28 days,
    // but one hour is lost to summer time, so dividing hours by the length of a week would give 3
    // full weeks instead of 4. The month case crosses the turn of the year: December to March is 3
    // pages.
    const PageCase cases[] = {
        { QDate(2024, 3, 5), TimeTrackerViewType::day, 0, 10000 },
        { QDate(2024, 2, 28), TimeTrackerViewType::day, 0, 9994 },
        { QDate(2024, 3, 4), TimeTrackerViewType::week, 0, 10000 },
        { QDate(2024, 3, 3), TimeTrackerViewType::week, 0, 9999 },
        // Sunday-first: Sunday 3 March opens the current week, Saturday 2 March the one before.
        { QDate(2024, 3, 3), TimeTrackerViewType::week, 6, 10000 },
        { QDate(2024, 3, 2), TimeTrackerViewType::week, 6, 9999 },
        { QDate(2024, 4, 1), TimeTrackerViewType::week, 0, 10004 },
        { QDate(2023, 12, 31), TimeTrackerViewType::month, 0, 9997 },
    };
    for (const PageCase &c : cases)
        EXPECT_EQ(TP::pageOfDate(c.date, c.type, today, c.firstWeekday), c.page)
            << c.date.toString().toStdString();

    // A month keeps the day of month, lowered to the last day of a shorter month.
    EXPECT_EQ(TP::dateOfPage(9999, TimeTrackerViewType::month, QDate(2024, 3, 31)).date(),
              QDate(2024, 2, 29));
    EXPECT_EQ(TP::dateOfPage(10000, TimeTrackerViewType::day, QDate(2024, 3, 31)).time(), QTime(0, 0));
    // Both ends of a period are included. 31 March is a Sunday, so with Sunday-first weeks it
    // opens a week that runs to Saturday 6 April.
    EXPECT_EQ(TP::of(QDate(2024, 3, 31), TimeTrackerViewType::week, 6),
              (TP::Period { QDate(2024, 3, 31), QDate(2024, 4, 6) }));
    EXPECT_EQ(TP::of(QDate(2024, 2, 10), TimeTrackerViewType::month, 0),
              (TP::Period { QDate(2024, 2, 1), QDate(2024, 2, 29) }));
}
