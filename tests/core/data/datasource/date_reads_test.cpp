/*
 * Checks which tasks and projects a data source returns or counts for a given day, and how stored
 * dates become local times. Each test fills the tables through small row builders, waits on the
 * source's reads and compares uuids, counts or dates. The expectations treat the 5th as today: a
 * task due on the 4th is listed for that day and again for the 5th, but not for the 6th. Many rows
 * sit at midnight or 23:59:59, where the reads differ.
 */
#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/model/repetition.h"
#include "support/reads_fixture.h"

#include <ctime>

using testing_support::await;

namespace {

class DateReadsTest : public ReadsTest
{
protected:
    static QString daily() { return *repetitionToString(Repetition(RepetitionType::daily)); }

    // A one-off task with optional start and end (wall-clock) and extra columns.
    void dated(const char *uuid, std::optional<QDateTime> start, std::optional<QDateTime> end,
               const ColumnMap &extra = {})
    {
        ColumnMap values = extra;
        // A missing date is left out of the values, so the read meets a task without that bound.
        if (start)
            values.insert(QStringLiteral("start_date"), wallClock(*start));
        if (end)
            values.insert(QStringLiteral("end_date"), wallClock(*end));
        task(QString::fromLatin1(uuid), values);
    }
};

// Some rows matter because no case lists them: overdue_cancelled, due_archived and recurring must
// stay out of each result.
TEST_F(DateReadsTest, TheDailyPlanSplitsTodayPastAndFutureAtTheDayBounds)
{
    const ColumnMap cancelled = { { QStringLiteral("status"), 2 } };
    const ColumnMap archived = { { QStringLiteral("status"), 1 } };
    dated("overdue", std::nullopt, at(4, 10));
    dated("overdue_cancelled", std::nullopt, at(4, 10), cancelled);
    dated("due_cancelled", std::nullopt, at(5, 10), cancelled);
    dated("due_archived", std::nullopt, at(5, 10), archived);
    // The last second of the 5th is not due in today's plan and appears only when available tasks
    // are wanted too. On the 3rd and the 7th the same clock time does count as due.
    dated("due_2359", std::nullopt, at(5, 23, 59, 59));
    dated("due_next_midnight", std::nullopt, at(6));
    dated("running", at(1, 9), at(10, 9));
    // Left out of today's available tasks but listed for the 6th, so the two days treat this
    // status differently.
    dated("running_archived", at(1, 9), at(10, 9), archived);
    dated("started_no_end", at(4, 9), std::nullopt);
    dated("done_today", std::nullopt, at(5, 8),
          { { QStringLiteral("state"), 2 }, { QStringLiteral("completion_date"), wallClock(at(5, 9)) } });
    dated("recurring", at(1, 9), at(5, 10), { { QStringLiteral("repetition"), daily() } });
    dated("due_mar3_2359", std::nullopt, at(3, 23, 59, 59));
    dated("due_mar7_2359", std::nullopt, at(7, 23, 59, 59));

    // Shared by the cases for the 5th, which the flags then extend. A cancelled task stays on its
    // own due day but is not carried over as overdue.
    const QStringList today = { "due_cancelled", "due_mar3_2359", "overdue" };
    const struct
    {
        QDateTime day;
        // Adds nothing on a past day: the 4th still gives just overdue, although running and
        // started_no_end had begun by then.
        bool alsoAvailable;
        bool completed;
        QStringList expected;
    } cases[] = {
        { at(5, 15, 30), false, false, today },
        { at(5), true, false,
          today +
              QStringList { "due_2359", "due_mar7_2359", "due_next_midnight", "running", "started_no_end" } },
        { at(5), false, true, today + QStringList { "done_today" } },
        { at(4), false, false, { "overdue" } },
        { at(4), true, true, { "overdue" } },
        { at(3, 18), false, false, { "due_mar3_2359" } },
        { at(6), false, false, { "due_next_midnight" } },
        { at(6),
          true,
          false,
          { "due_mar7_2359", "due_next_midnight", "running", "running_archived", "started_no_end" } },
        { at(7), false, false, { "due_mar7_2359" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(uuids(await(source->getObjectsByDate<QVTask>(c.day, c.alsoAvailable, c.completed))),
                  sorted(c.expected))
            << c.day.toString(Qt::ISODate).toStdString() << " also available " << c.alsoAvailable
            << " completed " << c.completed;

    // Comes back without the tasks due that day, so the type argument also decides which objects
    // are read.
    object(QStringLiteral("Project"), QStringLiteral("project_due"),
           { { QStringLiteral("end_date"), wallClock(at(5, 10)) } });
    EXPECT_EQ(uuids(await(source->getObjectsByDate<QVProject>(at(5), false, false))),
              QStringList { "project_due" });
}

// Two reads filter the same rows differently. The by-date read takes states and drops the archived
// series; the before-date read takes none, keeps the archived series and leaves out the completed
// one.
TEST_F(DateReadsTest, RecurringTasksOfADayAndStartedByADay)
{
    const QString rule = daily();
    const auto series = [&](const char *uuid, const QDateTime &start, const ColumnMap &extra = {}) {
        ColumnMap values = { { QStringLiteral("repetition"), rule },
                             { QStringLiteral("start_date"), wallClock(start) },
                             { QStringLiteral("end_date"), wallClock(start.addSecs(3600)) } };
        for (const auto &[column, value] : extra)
            values.insert(column, value);
        task(QString::fromLatin1(uuid), values);
    };
    series("open", at(1, 9));
    series("ended", at(1, 9, 0, 0, 2), { { QStringLiteral("repetition_end_date"), wallClock(at(3)) } });
    series("later", at(10, 9));
    series("archived", at(1, 9), { { QStringLiteral("status"), 1 } });
    series("done", at(1, 9), { { QStringLiteral("state"), 2 } });
    // Shows that the bound is the end of the day: a read for 08:00 on the 5th must still find it.
    series("starts_tonight", at(5, 23, 59, 59));
    dated("one_off", at(1, 9), at(5, 10));

    const QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed };
    // Today keeps the series that ended before today; other days drop them.
    EXPECT_EQ(uuids(await(source->getRecurringTasksByDate(at(5, 8), states))),
              (QStringList { "done", "ended", "open", "starts_tonight" }));
    EXPECT_EQ(uuids(await(source->getRecurringTasksByDate(at(6), states))),
              (QStringList { "done", "open", "starts_tonight" }));
    EXPECT_EQ(uuids(await(source->getRecurringTasksByDate(at(5), { QVObjectState::active }))),
              (QStringList { "ended", "open", "starts_tonight" }));
    // An empty list is refused, not taken as "no filter".
    EXPECT_THROW(await(source->getRecurringTasksByDate(at(5), {})), StateListEmptyError);

    // Despite the name, a series starting during the given day is included: starts_tonight is
    // there for the 5th and gone for the 4th.
    EXPECT_EQ(uuids(await(source->getRecurringTasksBeforeDate(at(5)))),
              (QStringList { "archived", "ended", "open", "starts_tonight" }));
    EXPECT_EQ(uuids(await(source->getRecurringTasksBeforeDate(at(4)))),
              (QStringList { "archived", "ended", "open" }));
}

// The read merges completed tasks with one copy of a recurring task per completed or skipped
// event. Here r gives two copies, r_done itself and one copy, and plain_done itself: five in all.
// The deleted series gives none, in spite of its event.
TEST_F(DateReadsTest, CompletedTasksComeWithTheirOccurrenceEventsAndTheSkipKeys)
{
    const QString rule = daily();
    const ColumnMap recurring = { { QStringLiteral("repetition"), rule },
                                  { QStringLiteral("start_date"), wallClock(at(1, 9)) },
                                  { QStringLiteral("end_date"), wallClock(at(1, 10)) } };
    task(QStringLiteral("r"), recurring);
    ColumnMap done = recurring;
    done.insert(QStringLiteral("state"), 2);
    done.insert(QStringLiteral("completion_date"), wallClock(at(4, 10)));
    task(QStringLiteral("r_done"), done);
    ColumnMap deleted = recurring;
    deleted.insert(QStringLiteral("state"), 1);
    task(QStringLiteral("r_deleted"), deleted);
    task(QStringLiteral("plain_done"),
         { { QStringLiteral("state"), 2 }, { QStringLiteral("completion_date"), wallClock(at(3, 12)) } });
    // The uuid joins object and day, as in r-1, so an object can have only one event per day
    // number here.
    const auto event = [&](const char *object, int type, const QDateTime &day) {
        insert(QStringLiteral("Event"),
               { { QStringLiteral("uuid"),
                   QStringLiteral("%1-%2").arg(QLatin1String(object)).arg(day.date().day()) },
                 { QStringLiteral("object_uuid"), QString::fromLatin1(object) },
                 { QStringLiteral("event_type"), type },
                 { QStringLiteral("event_date"), wallClock(day) } });
    };
    event("r", 0, at(1));
    event("r", 1, at(2));
    event("r", 2, at(3));
    event("r_done", 0, at(1));
    event("r_deleted", 0, at(2));

    const auto [tasks, skipped] = await(source->getCompletedTasks());
    // Fatal on a mismatch, because the loop below indexes an array of five dates.
    ASSERT_EQ(tasks.size(), 5);
    EXPECT_EQ(uuids(tasks), (QStringList { "plain_done", "r", "r", "r_done", "r_done" }));
    // Newest completion first; an event's copy is completed on the event's day.
    const QDateTime expectedOrder[] = { at(4, 10), at(3, 12), at(2), at(1), at(1) };
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(tasks.at(i).state, QVObjectState::completed);
        EXPECT_EQ(tasks.at(i).completionDate, expectedOrder[i]) << i;
    }
    // The skipped occurrence is also among the tasks above, marked completed; this key of uuid and
    // epoch seconds is what tells it from a real completion.
    EXPECT_EQ(skipped, QSet<QString> { QStringLiteral("r_%1").arg(DateTimeExt::secondsSinceEpoch(at(2))) });
}

// The 5th counts overdue and today, which makes two; the row at 23:59:59, the cancelled one and
// the recurring one are left out. The day plan does list a cancelled task on its due day, so the
// two can differ.
TEST_F(DateReadsTest, TheDayCountOfTheCalendarCountsOneOffTasksDueBefore235959)
{
    dated("overdue", std::nullopt, at(4, 10));
    dated("today", std::nullopt, at(5, 10));
    dated("at_2359", std::nullopt, at(5, 23, 59, 59));
    dated("tomorrow", std::nullopt, at(6, 10));
    dated("cancelled", std::nullopt, at(5, 10), { { QStringLiteral("status"), 2 } });
    dated("recurring", at(1, 9), at(5, 10), { { QStringLiteral("repetition"), daily() } });

    const struct
    {
        QDateTime day;
        qint64 expected;
    } cases[] = { { at(5, 18), 2 }, { at(6), 1 }, { at(4), 1 }, { at(7), 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(await(source->getObjectCountByDate(QVObjectType::task, c.day)), c.expected)
            << c.day.toString(Qt::ISODate).toStdString();
}

// The rows of one read share their conversions into local time; the next read follows a change of
// the system's zone: the same stored instant shows the new zone's clock time, a wall-clock value
// keeps its own.
TEST_F(DateReadsTest, AReadAfterAZoneChangeConvertsInTheNewZone)
{
    // Two rows with equal dates, so that the second can share the conversion of the first.
    dated("first", at(5, 10), at(5, 10));
    dated("second", at(5, 10), at(5, 10));
    const QByteArray savedZone = qgetenv("TZ");
    // Kept apart from the value, because restoring an unset variable means removing it, not
    // storing an empty one.
    const bool zoneWasSet = qEnvironmentVariableIsSet("TZ");
    // The clock times as read, taken while the zone is in force.
    auto read = [&](const char *zone) {
        qputenv("TZ", zone);
        // The C library keeps the zone it has already parsed until tzset reads TZ again.
        tzset();
        QList<std::pair<QTime, QTime>> times;
        for (const QVTask &task : await(source->getObjectsByUuids<QVTask>(
                 { QStringLiteral("first"), QStringLiteral("second") }, { QVObjectState::active })))
            times.append({ task.creationDate.time(), task.endDate->time() });
        return times;
    };
    const QList<std::pair<QTime, QTime>> berlin = read("Europe/Berlin");
    // Must follow the Berlin read: a conversion that outlived its read would show Berlin's time
    // here.
    const QList<std::pair<QTime, QTime>> auckland = read("Pacific/Auckland");
    if (zoneWasSet)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    tzset();
    // Created 100 seconds after the epoch: 01:01:40 in Berlin, 12:01:40 in Auckland.
    const std::pair<QTime, QTime> inBerlin { QTime(1, 1, 40), QTime(10, 0) };
    const std::pair<QTime, QTime> inAuckland { QTime(12, 1, 40), QTime(10, 0) };
    EXPECT_EQ(berlin, (QList { inBerlin, inBerlin }));
    EXPECT_EQ(auckland, (QList { inAuckland, inAuckland }));
}

} // namespace
