/*
 * Feeds repeating tasks and their completed or skipped events to ListItemsHelper and checks the
 * groups that come back. A completed event turns into a copy among the completed tasks, while the
 * series itself moves on to its first occurrence without an event, or leaves the active group when
 * none remains. prepareTaskList does this for a whole list and appendPreparedTask for one task.
 * The last test uses the second, followed by splitObjectsByState, as the reference for the first.
 */
#include "core/domain/util/repetition_helper.h"
#include "features/lists/common/list_items_helper.h"
#include "support/objects_fixture.h"

#include <climits>

class OccurrencesTest : public ObjectsTest
{
protected:
    // The uuid ties an event to its series, and the same uuid is the key of the hash that
    // prepareTaskList takes.
    static QVEvent event(const QString &uuid, const QDateTime &day, QVEventType type = QVEventType::completed)
    {
        QVEvent value;
        value.objectUuid = uuid;
        value.date = day;
        value.type = type;
        return value;
    }
    // Monday 4 March 2024, 9:00 to 10:00, daily.
    static QVTask daily(int repetitions = 0)
    {
        // A count of 0 leaves the series without an end; daily(3) covers 4, 5 and 6 March only.
        return recurring("daily", at(4, 9), at(4, 10), Repetition(RepetitionType::daily, 1, repetitions));
    }
};

TEST_F(OccurrencesTest, DoneOccurrencesBecomeCopiesAndTheTaskMovesOn)
{
    const ObjectsResult<QVTask> result = ListItemsHelper::prepareTaskList(
        { daily() }, { { "daily", { event("daily", at(4)), event("daily", at(5)) } } });
    ASSERT_EQ(result.completed.size(), 2);
    // The copies stand in the order of the event days. Each takes its event's date as completion
    // date and loses the start and end, but keeps the repetition.
    for (int i = 0; i < 2; ++i) {
        const QVTask &copy = result.completed[i];
        EXPECT_EQ(copy.uuid, "daily");
        EXPECT_EQ(copy.state, QVObjectState::completed);
        EXPECT_EQ(copy.completionDate, at(4 + i));
        EXPECT_FALSE(copy.startDate || copy.endDate);
        EXPECT_TRUE(copy.repetition);
    }
    ASSERT_EQ(result.active.size(), 1);
    // With 4 and 5 March done, the open occurrence is 6 March, at the series' own hours.
    EXPECT_EQ(result.active[0].startDate, at(6, 9));
    EXPECT_EQ(result.active[0].endDate, at(6, 10));
    EXPECT_EQ(result.active[0].state, QVObjectState::active);
}

TEST_F(OccurrencesTest, ASeriesWithAFixedCountEndsWhenEveryOccurrenceHasAnEvent)
{
    struct Case
    {
        const char *name;
        QList<QDateTime> eventDays;
        int activeCount;
        // Empty when nothing stays open; the end is then not compared.
        std::optional<QDateTime> activeEnd;
    };
    // The series runs on 4, 5 and 6 March. With 4 and 6 done, the gap on the 5th is the open
    // occurrence, not a day after the last event. An event on the 9th matches no occurrence, so
    // the 6th stays open, yet that event still gives a completed copy: three events, three copies.
    const std::vector<Case> cases = {
        { "all three done", { at(4), at(5), at(6) }, 0, {} },
        { "two of three", { at(4), at(6) }, 1, at(5, 10) },
        { "one event off the series", { at(4), at(5), at(9) }, 1, at(6, 10) },
    };
    for (const Case &c : cases) {
        QList<QVEvent> events;
        for (const QDateTime &day : c.eventDays)
            events.append(event("daily", day));
        const ObjectsResult<QVTask> result =
            ListItemsHelper::prepareTaskList({ daily(3) }, { { "daily", events } });
        EXPECT_EQ(result.completed.size(), c.eventDays.size()) << c.name;
        ASSERT_EQ(result.active.size(), c.activeCount) << c.name;
        if (c.activeEnd)
            EXPECT_EQ(result.active[0].endDate, c.activeEnd) << c.name;
    }
}

// A rule received with a period whose next occurrence lies beyond the calendar: once its first
// occurrence is done the series has nothing open, and the rest of the list is built as usual.
TEST_F(OccurrencesTest, ASeriesWhoseNextOccurrenceLiesBeyondTheCalendarHasNothingOpen)
{
    for (const RepetitionType type :
         { RepetitionType::daily, RepetitionType::monthly, RepetitionType::yearly }) {
        SCOPED_TRACE(int(type));
        const QVTask far = recurring("far", at(4, 9), at(4, 10), Repetition(type, INT_MAX));
        // The second series has no events, so its first occurrence must stay open beside the one
        // that has run out.
        const ObjectsResult<QVTask> result = ListItemsHelper::prepareTaskList(
            { far, daily() }, { { "far", { event("far", at(4)) } }, { "daily", {} } });
        EXPECT_EQ(uuids(result.active), QStringList { "daily" });
        for (const QVTask &task : result.active)
            EXPECT_TRUE(task.startDate->isValid() && task.endDate->isValid());
        EXPECT_EQ(uuids(result.completed), QStringList { "far" });
    }
}

TEST_F(OccurrencesTest, SkippedOccurrencesGiveKeysWithOrWithoutCopies)
{
    const QList<QVEvent> events = { event("daily", at(4), QVEventType::skipped) };
    for (const bool withCopies : { true, false }) {
        QSet<QString> keys;
        QList<QVTask> output;
        // Keys of skipped days are gathered through the pointer even when no copies are wanted, so
        // a caller can leave out the copies and still learn which days were skipped.
        ListItemsHelper::appendPreparedTask(daily(), events, withCopies, &keys, output);
        EXPECT_EQ(keys, QSet<QString> { ListItemsHelper::skipKey("daily", at(4)) });
        ASSERT_EQ(output.size(), withCopies ? 2 : 1);
        // The open task comes after the copies, so last() is the series moved on to 5 March in
        // both rounds.
        EXPECT_EQ(output.last().endDate, at(5, 10));
    }
    // The key is the uuid, an underscore and the day in seconds since the epoch.
    EXPECT_EQ(ListItemsHelper::skipKey("t", QDateTime::fromSecsSinceEpoch(1709510400)), "t_1709510400");
}

TEST_F(OccurrencesTest, SplitByState)
{
    QVTask cancelled = daily();
    cancelled.objectStatus = QVObjectStatus::cancelled;
    const ObjectsResult<QVTask> tasks =
        ListItemsHelper::prepareTaskList({ cancelled }, { { "daily", { event("daily", at(4)) } } });
    EXPECT_TRUE(tasks.active.isEmpty());
    // The copy for 4 March and the cancelled series itself: cancelling moves what would have
    // stayed open to the completed group.
    EXPECT_EQ(tasks.completed.size(), 2);

    QVProject inbox = object<QVProject>("vorn_box");
    QVProject archived = object<QVProject>("archived");
    archived.objectStatus = QVObjectStatus::archived;
    QVProject done = object<QVProject>("done");
    done.state = QVObjectState::completed;
    const ObjectsResult<QVProject> projects =
        ListItemsHelper::splitObjectsByState(QList { inbox, archived, done });
    // An archived project still counts as active here, and "vorn_box" lands in none of the three
    // groups.
    EXPECT_EQ(uuids(projects.active), QStringList { "archived" });
    EXPECT_EQ(uuids(projects.completed), QStringList { "done" });
    EXPECT_TRUE(projects.alsoAvailable.isEmpty());
}

// A list long enough for its series to be walked in parts gives what the walk of one task after
// the other gives, followed by the split: the same tasks in the same order in both groups, and the
// same skipped days.
TEST_F(OccurrencesTest, ALongListGivesWhatTheWalkOfOneTaskAfterTheOtherGives)
{
    // Writes the compared fields of a task as one line, so that a mismatch prints readable rows
    // and their order counts too.
    const auto describe = [](const QList<QVTask> &tasks) {
        QStringList lines;
        for (const QVTask &task : tasks) {
            const auto text = [](const std::optional<QDateTime> &date) {
                return date ? date->toString(Qt::ISODate) : QStringLiteral("-");
            };
            lines.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(task.uuid)
                             .arg(int(task.state))
                             .arg(int(task.objectStatus))
                             .arg(text(task.startDate), text(task.endDate), text(task.completionDate)));
        }
        return lines;
    };
    const QList<RepetitionType> types = { RepetitionType::daily,          RepetitionType::weekly,
                                          RepetitionType::byDaysOfWeek,   RepetitionType::monthly,
                                          RepetitionType::lastDayOfMonth, RepetitionType::yearly };
    QList<QVTask> tasks;
    QHash<QString, QList<QVEvent>> events;
    // The seed is fixed, so a failure shows up again on the next run. An added or removed draw
    // changes the tasks built after it.
    quint32 seed = 87;
    // Gives 0 to below - 1. The unsigned product wraps by definition, and the low bits, the least
    // random ones of such a generator, are shifted out.
    const auto next = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int i = 0; i < 3000; ++i) {
        const QString uuid = QStringLiteral("t%1").arg(i);
        const int day = 1 + int(next(28));
        const QDateTime created = at(1 + int(next(3)), int(next(24)), int(next(60)), 1);
        if (next(5) == 0) {
            QVTask oneOff = task(uuid, std::nullopt, at(day, 9), created);
            oneOff.title = QStringLiteral("Task %1").arg(next(40));
            if (next(4) == 0)
                oneOff.state = QVObjectState::completed;
            else if (next(6) == 0)
                oneOff.objectStatus = QVObjectStatus::cancelled;
            tasks.append(oneOff);
            continue;
        }
        const RepetitionType type = types[qsizetype(next(quint32(types.size())))];
        // About one series in fifty gets the period that runs out of the calendar, so such series
        // are mixed in with ordinary ones.
        const int period = next(50) == 0 ? INT_MAX : 1 + int(next(3));
        const int repetitions = next(4) == 0 ? 1 + int(next(3)) : 0;
        Repetition rule(type, period, repetitions);
        // This rule also needs its weekdays; the two draws can give the same day twice.
        if (type == RepetitionType::byDaysOfWeek)
            rule = Repetition(type, period, repetitions, { 1 + int(next(7)), 1 + int(next(7)) });
        QVTask series = recurring(uuid, at(day, 8), at(day, 10), rule);
        series.title = QStringLiteral("Series %1").arg(next(40));
        series.creationDate = created;
        if (next(8) == 0)
            series.objectStatus = QVObjectStatus::cancelled;
        const int eventCount = int(next(4));
        // Events fall on the days after the start and wrap at 28: a series from the 27th gets the
        // 28th, then the 1st and 2nd, which lie before its start.
        for (int e = 0; e < eventCount; ++e)
            events[uuid].append(event(uuid, at(1 + (day + e) % 28, 0, 0, 3 + e % 2),
                                      next(3) == 0 ? QVEventType::skipped : QVEventType::completed));
        tasks.append(series);
    }
    for (const bool withCopies : { true, false }) {
        SCOPED_TRACE(withCopies);
        QList<QVTask> oneByOne;
        QSet<QString> expectedKeys;
        // The reference: one walk after another into a single list. value() gives an empty event
        // list for one-off tasks and for series that drew no events.
        for (const QVTask &task : std::as_const(tasks))
            ListItemsHelper::appendPreparedTask(task, events.value(task.uuid), withCopies, &expectedKeys,
                                                oneByOne);
        const ObjectsResult<QVTask> expected =
            ListItemsHelper::splitObjectsByState(std::move(oneByOne), true, std::nullopt);
        QSet<QString> keys;
        // A copy is handed over, because the same tasks are needed for the second round and for
        // the broken list below.
        const ObjectsResult<QVTask> result = ListItemsHelper::prepareTaskList(
            QList<QVTask>(tasks), events, withCopies, &keys, true, std::nullopt);
        EXPECT_EQ(describe(result.active), describe(expected.active));
        EXPECT_EQ(describe(result.completed), describe(expected.completed));
        EXPECT_EQ(keys, expectedKeys);
    }

    // A series that cannot be walked fails the list as it fails the walk, wherever it stands.
    QList<QVTask> broken = tasks;
    // Starts far into the list and goes on to the next repeating task, so the failure arises well
    // after the first tasks. A one-off would not do: it has no series to walk.
    qsizetype late = 2500;
    while (!broken[late].repetition)
        ++late;
    broken[late].startDate.reset();
    EXPECT_THROW(
        ListItemsHelper::prepareTaskList(std::move(broken), events, true, nullptr, true, std::nullopt),
        UnsupportedOperationException);
}
