/*
 * Checks what TimelineBloc makes of stored timings: the rows, day sections and totals of a period,
 * and how a tick or a deletion changes them. Tests store tasks and timings through the fixture
 * first, then load builds a bloc over the period, requests its data and waits until it is idle.
 * Events are handled asynchronously, so the state is read only after such a wait. The expected
 * values rest on a current time of 12:00 on 5 March 2024.
 */
#include "core/domain/model/qv_folder.h"
#include "features/timer/timeline/timeline_bloc.h"
#include "support/timer_fixture.h"

#include <ctime>

using testing_support::waitUntil;

class TimelineBlocTest : public TimerTest
{
protected:
    void TearDown() override
    {
        // The bloc was built on the fixture's services, so it goes before the base class tears
        // down.
        delete bloc;
        TimerTest::TearDown();
    }
    const TimelineState &load(const QDateTime &first, const QDateTime &last,
                              TimeTrackerViewType type = TimeTrackerViewType::week)
    {
        bloc = new TimelineBloc(services, first, last, type);
        bloc->add(TLRequestDataEvent {});
        // EXPECT_TRUE, because ASSERT_TRUE does not compile in a function that returns a value.
        // After a timeout the test therefore runs on, and items.size() needs its own check before
        // rows are indexed.
        EXPECT_TRUE(waitUntil([&] { return !bloc->state().isLoading && !bloc->isBusy(); }));
        return bloc->state();
    }
    static const TimingItemInfo &row(const TimelineState &state, int index)
    {
        return static_cast<const TimingItemInfo &>(*state.items.at(index));
    }
    // Gives one string per section: the title, the index of its first row and the day's total, as
    // in "March 5@1 00:00:00".
    static QStringList sections(const TimelineState &state)
    {
        QStringList out;
        for (const TimingListSection &section : state.sections)
            out.append(QStringLiteral("%1@%2 %3")
                           .arg(section.title)
                           .arg(section.startIndex)
                           .arg(section.durationTitle));
        return out;
    }

    TimelineBloc *bloc = nullptr;
};

// A (4 Mar 23:00 to 5 Mar 01:00), B (5 Mar 00:10-00:20), C (4 Mar 20:00-21:00): ordered by stop,
// and a day that comes back gets a second section.
TEST_F(TimelineBlocTest, SectionsFollowTheStopOrder)
{
    // The new variable already hides the fixture's task() inside its own initialiser, hence
    // this->.
    const QVTask task = storedTask(this->task("T"));
    timing(task, at(4, 23), at(5, 1));
    timing(task, at(5, 0, 10), at(5, 0, 20));
    timing(task, at(4, 20), at(4, 21));
    const TimelineState &state = load(at(4), at(10));
    ASSERT_EQ(state.items.size(), 3);
    EXPECT_EQ(row(state, 0).startTimeTitle, "23:00");
    EXPECT_EQ(row(state, 1).startTimeTitle, "0:10");
    EXPECT_EQ(row(state, 2).startTimeTitle, "20:00");
    // Rows fall under the day they start on. A (2 h) and C (1 h) give 4 March 03:00:00, which both
    // of its sections show. B's ten minutes lie inside A and are already counted, so 5 March gets
    // zero and the period's total stays at three hours.
    EXPECT_EQ(sections(state),
              QStringList({ "March 4@0 03:00:00", "March 5@1 00:00:00", "March 4@2 03:00:00" }));
    EXPECT_EQ(state.allTimeTimingTitle, "03:00:00");
    EXPECT_FALSE(state.isActive);
}

TEST_F(TimelineBlocTest, OneDayHasNoHeaderAndOverlapsCountOnce)
{
    const QVTask a = storedTask(this->task("A"));
    const QVTask b = storedTask(this->task("B"));
    timing(a, at(5, 10), at(5, 11));
    timing(b, at(5, 10, 30), at(5, 11, 30));
    const TimelineState &state = load(at(4), at(10));
    EXPECT_TRUE(state.sections.isEmpty());
    ASSERT_EQ(state.items.size(), 2);
    EXPECT_EQ(row(state, 0).subtitle, "01:00:00");
    EXPECT_EQ(row(state, 1).subtitle, "01:00:00");
    // 10:00-11:00 and 10:30-11:30 together cover 10:00-11:30, so the total is less than the two
    // hours the rows add up to.
    EXPECT_EQ(state.allTimeTimingTitle, "01:30:00");
    EXPECT_EQ(row(state, 0).parentItem->uuid, "B");
}

// The clocks go forward at 02:00 on 31 March: 01:30-03:30 lasts one hour that day, two the day before.
TEST_F(TimelineBlocTest, ADayWithAClockChangeCountsWhatPassed)
{
    struct BerlinForTheTest
    {
        BerlinForTheTest()
        {
            qputenv("TZ", "Europe/Berlin");
            tzset();
        }
        ~BerlinForTheTest()
        {
            if (previous.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", previous);
            tzset();
        }
        // Members are initialised before the constructor body runs, so this holds the value from
        // before TZ is replaced. A null array means TZ was unset, and the destructor then unsets
        // it again instead of leaving it empty.
        const QByteArray previous = qgetenv("TZ");
    } zone;
    const QVTask task = storedTask(this->task("T"));
    timing(task, at(30, 1, 30), at(30, 3, 30));
    timing(task, at(31, 1, 30), at(31, 3, 30));
    const TimelineState &state = load(at(30), at(31));
    ASSERT_EQ(state.items.size(), 2);
    EXPECT_EQ(row(state, 0).subtitle, "01:00:00");
    EXPECT_EQ(row(state, 1).subtitle, "02:00:00");
    EXPECT_EQ(sections(state), QStringList({ "March 31@0 01:00:00", "March 30@1 02:00:00" }));
    EXPECT_EQ(state.allTimeTimingTitle, "03:00:00");
}

TEST_F(TimelineBlocTest, ParentRowsCarryOccurrenceFlagsAndLeaveOutArchivedParents)
{
    const QVTask stored = storedTask(recurring("R", at(1, 9), at(1, 10), Repetition(RepetitionType::daily)));
    timing(stored, at(4, 9), at(4, 10));
    timing(stored, at(5, 9), at(5, 10));
    saveEvent("R", at(4), QVEventType::skipped);
    QVProject archived = object<QVProject>("Archived");
    archived.state = QVObjectState::archived;
    save(archived);
    timing(archived, at(5, 7), at(5, 8));

    const TimelineState &state = load(at(4), at(10));
    ASSERT_EQ(state.items.size(), 3);
    // dynamic_cast gives null for a missing parent as well as for one of another type, so the
    // assertion below covers both.
    const auto *today = dynamic_cast<const TaskItemInfo *>(row(state, 0).parentItem.get());
    const auto *yesterday = dynamic_cast<const TaskItemInfo *>(row(state, 2).parentItem.get());
    ASSERT_TRUE(today && yesterday);
    EXPECT_TRUE(today->isRecurring);
    EXPECT_FALSE(today->completed);
    EXPECT_TRUE(yesterday->completed);
    EXPECT_TRUE(yesterday->isSkipped);
    EXPECT_EQ(row(state, 1).parentUuid, "Archived");
    EXPECT_FALSE(row(state, 1).parentItem);
}

TEST_F(TimelineBlocTest, RunningTimingComesFirstAndTicksOnlyWhenInThePeriod)
{
    const QVTask task = storedTask(this->task("T"));
    timing(task, at(5, 9), at(5, 10));
    timing(task, at(5, 11, 30));
    const TimelineState &state = load(at(5), at(5), TimeTrackerViewType::day);
    ASSERT_EQ(state.items.size(), 2);
    EXPECT_EQ(row(state, 0).stopTimeTitle, "Now");
    EXPECT_EQ(state.activeTimingTitle, "00:30:00");
    EXPECT_EQ(state.dateTitle, "Today, 5 March 2024");
    bloc->add(TLTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(bloc->state().activeTimingTitle, "00:30:01");
    EXPECT_EQ(bloc->state().allTimeTimingTitle, "01:30:01");
    // load overwrites the pointer without deleting the old bloc, so it is freed here. The state
    // reference from the first load must not be used after this.
    delete bloc;

    // Yesterday's timeline: the timing runs, but not in this period.
    const TimelineState &other = load(at(4), at(4), TimeTrackerViewType::day);
    EXPECT_TRUE(other.isActive);
    bloc->add(TLTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(bloc->state().allTimeTimingTitle, "00:00:00");
}

TEST_F(TimelineBlocTest, DeletingStoresTheTimingDeletedAndReloads)
{
    const QVTask task = storedTask(this->task("T"));
    timing(task, at(5, 9), at(5, 10));
    timing(task, at(5, 11, 30));
    load(at(5), at(5), TimeTrackerViewType::day);
    const auto running = std::static_pointer_cast<const TimingItemInfo>(bloc->state().items.first());
    bloc->add(TLDeleteEvent { running });
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy() && bloc->state().items.size() == 1; }));
    EXPECT_TRUE(this->running().isEmpty());
}
