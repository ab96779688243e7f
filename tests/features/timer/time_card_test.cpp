/*
 * Drives the timer card's bloc against stored tasks, projects, contexts and folders and compares
 * the titles in its state. Each test stores its objects and timings first and then builds a card,
 * which requests its data and is waited on until idle, so the figures read afterwards are settled.
 * Time comes from a fixed clock that starts at noon on the 5th: a running timing grows when a test
 * moves the clock, and the card shows it after a tick event.
 */
#include "features/shared/timer/time_tracker_section_bloc.h"
#include "support/timer_fixture.h"

using testing_support::await;
using testing_support::waitUntil;

class TimeCardTest : public TimerTest
{
protected:
    std::unique_ptr<TimeTrackerSectionBloc> card(const QVObject &object)
    {
        auto bloc = std::make_unique<TimeTrackerSectionBloc>(services, object.objectType(), object.uuid);
        bloc->add(TTRequestDataEvent {});
        waitUntil([&] { return !bloc->isBusy(); });
        return bloc;
    }
    static void reload(TimeTrackerSectionBloc &bloc)
    {
        bloc.add(TTRequestDataEvent {});
        waitUntil([&] { return !bloc.isBusy(); });
    }
    // today, all time, active, last session ("-" when absent), active flag.
    static QString figures(const TimeTrackerSectionState &s)
    {
        // The active flag brings its own leading space, so an inactive card's text ends right
        // after the last session, as in "00:00:00 00:00:00 00:00:00 -".
        return QStringLiteral("%1 %2 %3 %4%5")
            .arg(s.todayTimingTitle, s.allTimeTimingTitle, s.activeTimingTitle,
                 s.lastSessionTitle.value_or("-"), s.isActive ? " active" : "");
    }
};

TEST_F(TimeCardTest, ProjectSumsItsTasksButIsNotActiveItself)
{
    const QVProject project = this->project("project");
    EXPECT_EQ(figures(card(project)->state()), "00:00:00 00:00:00 00:00:00 -");

    const QVTask task = storedTask(this->task("task"), "project");
    timing(task, at(5, 9), at(5, 10));
    timing(task, at(5, 11)); // running: an hour by now
    timing(task, at(4, 9), at(4, 10)); // yesterday
    auto bloc = card(project);
    // Today is 9-10 plus 11-12, two hours; all time adds yesterday's hour; active is the running
    // hour. The last session reads 00:00:00 and not "-", though no timing lies on the project
    // itself.
    EXPECT_EQ(figures(bloc->state()), "02:00:00 03:00:00 01:00:00 00:00:00");
    Clock::setFixed(now().addSecs(2));
    bloc->add(TTTimerTickEvent {});
    // The two seconds go into today, all time and active alike, while the last session stays at
    // zero; the task's own card shows the running session there and carries the active flag.
    EXPECT_EQ(figures(bloc->state()), "02:00:02 03:00:02 01:00:02 00:00:00"); // a task of it runs
    EXPECT_EQ(figures(card(task)->state()), "02:00:02 03:00:02 01:00:02 01:00:02 active");
}

TEST_F(TimeCardTest, ContextCountsItsCarriersOnceButNotTheirProjectsTasks)
{
    const QVContext parent = context("parent");
    context("child", QStringLiteral("parent"));
    QVProject tagged = object<QVProject>("tagged");
    tagged.contextUuids = { "child" };
    tagged = save(tagged);
    const QVTask inTagged = storedTask(task("in tagged"), "tagged");
    QVTask both = task("both");
    // The task carries both the context and its child, so a sum made context by context would meet
    // its hour twice.
    both.contextUuids = { "parent", "child" };
    both = storedTask(both);

    timing(tagged, at(5, 8), at(5, 9));
    timing(inTagged, at(5, 6), at(5, 7)); // not the context's
    timing(both, at(5, 9), at(5, 10));
    timing(parent, at(5, 9), at(5, 10)); // the same hour on the context itself
    // 8-9 comes from the tagged project and 9-10 is shared by the task and the context itself: two
    // hours. The 6-7 hour of the project's task would have made it three.
    EXPECT_EQ(figures(card(parent)->state()), "02:00:00 02:00:00 00:00:00 01:00:00");
}

TEST_F(TimeCardTest, FolderWalkEndsOnALoop)
{
    QVFolder outer = object<QVFolder>("outer");
    outer = save(outer);
    QVFolder inner = object<QVFolder>("inner");
    inner.parentUuid = QStringLiteral("outer");
    inner = save(inner);
    // Saved a second time, now that inner exists, to close the loop.
    outer.parentUuid = QStringLiteral("inner"); // a loop, as synchronisation can leave one
    save(outer);
    project("project", QStringLiteral("inner"));
    const QVTask task = storedTask(this->task("task"), "project");
    timing(task, at(5, 9), at(5, 10));
    // From outer the walk reaches inner, the project and its task; the hour has to come out once
    // although inner leads back to outer.
    EXPECT_EQ(figures(card(outer)->state()), "01:00:00 01:00:00 00:00:00 00:00:00");
}

TEST_F(TimeCardTest, StartStopsWhateverRunsAndYesterdaysTimingIsNotActive)
{
    const QVProject project = this->project("project");
    const QVTask task = storedTask(this->task("task"), "project");
    // Runs since 20:00 on the 4th without a stop. The card does not take it for active, but the
    // start below must still stop it.
    const QVTiming sinceYesterday = timing(task, at(4, 20));
    auto taskCard = card(task);
    EXPECT_FALSE(taskCard->state().isActive);

    const QVTiming projectTiming = timing(project, at(5, 11, 30));
    taskCard->add(TTStartedEvent {});
    ASSERT_TRUE(waitUntil([&] { return taskCard->state().isActive; }));
    // The start closes both earlier timings at now(), also the one on another object, which leaves
    // a single running timing.
    EXPECT_EQ(stored<QVTiming>(sinceYesterday.uuid)->stopDate, now());
    EXPECT_EQ(stored<QVTiming>(projectTiming.uuid)->stopDate, now());
    ASSERT_EQ(running().size(), 1);
    EXPECT_EQ(running().first().parentUuid, "task");
    // One usage event comes from the start, although it stopped two timings as well.
    EXPECT_EQ(usageEvents, QList<bool> { true });

    // A card that never saw the start still stops its object's running timing.
    reload(*taskCard);
    Clock::setFixed(now().addSecs(300));
    auto fresh = std::make_unique<TimeTrackerSectionBloc>(services, QVObjectType::task, task.uuid);
    fresh->add(TTStoppedEvent {});
    ASSERT_TRUE(waitUntil([&] { return running().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !fresh->isBusy() && !taskCard->isBusy(); }));
    // The test sends taskCard nothing about the stop, so the card has to pick it up by itself:
    // settle() lets a late reload begin before the card is waited on again. The session ran 300
    // seconds, hence 00:05:00.
    settle();
    ASSERT_TRUE(waitUntil([&] { return !taskCard->isBusy() && !taskCard->state().isActive; }));
    EXPECT_EQ(taskCard->state().lastSessionTitle, "00:05:00");
}
