/*
 * Checks how RepetitionHelper steps, counts and searches through the occurrences of a recurring
 * task. Most tests run tables of fixed dates. The two at the end draw random tasks from a fixed
 * seed and compare a direct search with a plain walk by getNextRepetitionDate, so they rest on the
 * stepping that the first tests pin down. An occurrence is named by its end date, and the original
 * dates of the task are the anchor from which the series is worked out, even for a copy whose
 * current dates have moved.
 */
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/repetition_helper.h"
#include "date_test_support.h"

#include <random>

namespace {

// A recurring task as read from storage: its anchor dates equal its dates.
QVTask recurringTask(const QDateTime &start, const QDateTime &end, const Repetition &rule)
{
    // The anchor pair has to be filled as well as the current dates: walkOccurrences dereferences
    // originalEndDate, and a day lost in a short month can only be recovered from the anchor.
    QVTask task;
    task.uuid = QStringLiteral("task");
    task.startDate = start;
    task.endDate = end;
    task.originalStartDate = start;
    task.originalEndDate = end;
    task.repetition = rule;
    return task;
}

// The objectUuid equals the uuid set in recurringTask, so the event belongs to that task. Callers
// pass the start of a day, not the clock time of the occurrence.
QVEvent event(const QDateTime &day, QVEventType type = QVEventType::completed)
{
    QVEvent e;
    e.objectUuid = QStringLiteral("task");
    e.date = day;
    e.type = type;
    return e;
}

// `count` steps forward from the anchor end.
QList<QDateTime> walkOccurrences(const QVTask &task, int count)
{
    // Each result is fed back in as the next input, so an error in one step carries into the later
    // ones. The list starts with the anchor and grows to count + 1 entries; dropping the anchor
    // leaves exactly count dates. With count 0 the loop does not run and the result is empty.
    const RepetitionHelper helper;
    QList<QDateTime> dates { *task.originalEndDate };
    while (dates.size() <= count)
        dates.append(helper.getNextRepetitionDate(dates.last(), task));
    dates.removeFirst();
    return dates;
}

// With the period left out, the rule steps one month at a time, as the first two rows of the next
// test show.
const Repetition kMonthly(RepetitionType::monthly);

} // namespace

using RepetitionHelperTest = DateTest;

// The day of the month comes from the anchor, not from the previous occurrence. From 31 January
// 2024 the walk gives 29 February and then 31 March; stepping from the clipped date alone would
// stay on the 29th. The yearly row does the same with 29 February, which returns in 2028 after
// three years on the 28th. The clock time of the anchor is kept throughout.
TEST_F(RepetitionHelperTest, StepsForward)
{
    struct Case
    {
        const char *what;
        QDateTime anchor;
        Repetition rule;
        QList<QDateTime> expected;
    };
    // The arguments of Repetition are the type, the period, the number of repetitions (0 for no
    // end) and the listed weekdays, with 1 for Monday and 7 for Sunday.
    const std::vector<Case> cases = {
        { "monthly from the 31st, leap year",
          local(2024, 1, 31, 18, 0),
          kMonthly,
          { local(2024, 2, 29, 18, 0), local(2024, 3, 31, 18, 0), local(2024, 4, 30, 18, 0),
            local(2024, 5, 31, 18, 0) } },
        { "monthly from the 31st",
          local(2023, 1, 31),
          kMonthly,
          { local(2023, 2, 28), local(2023, 3, 31), local(2023, 4, 30) } },
        { "monthly, period 3",
          local(2023, 11, 30),
          Repetition(RepetitionType::monthly, 3),
          { local(2024, 2, 29), local(2024, 5, 30), local(2024, 8, 30) } },
        { "yearly from 29 February",
          local(2024, 2, 29),
          Repetition(RepetitionType::yearly),
          { local(2025, 2, 28), local(2026, 2, 28), local(2027, 2, 28), local(2028, 2, 29) } },
        { "daily, period 2",
          local(2024, 2, 28, 9, 0),
          Repetition(RepetitionType::daily, 2),
          { local(2024, 3, 1, 9, 0), local(2024, 3, 3, 9, 0) } },
        { "weekly, period 2",
          local(2024, 3, 25, 9, 0),
          Repetition(RepetitionType::weekly, 2),
          { local(2024, 4, 8, 9, 0), local(2024, 4, 22, 9, 0) } },
        { "month ends",
          local(2024, 1, 31, 7, 0),
          Repetition(RepetitionType::lastDayOfMonth),
          { local(2024, 2, 29, 7, 0), local(2024, 3, 31, 7, 0), local(2024, 4, 30, 7, 0) } },
        // 1 March 2024 is a Friday.
        { "Monday, Wednesday, Friday",
          local(2024, 3, 1, 8, 0),
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 5 }),
          { local(2024, 3, 4, 8, 0), local(2024, 3, 6, 8, 0), local(2024, 3, 8, 8, 0),
            local(2024, 3, 11, 8, 0) } },
        // The period does not apply to weekday rules.
        { "weekdays ignore the period",
          local(2024, 3, 1),
          Repetition(RepetitionType::byDaysOfWeek, 3, 0, { 5 }),
          { local(2024, 3, 8), local(2024, 3, 15) } },
        // A weekday rule that lists no day falls on the weekday of its end date.
        { "no weekdays listed",
          local(2024, 3, 1),
          Repetition(RepetitionType::byDaysOfWeek),
          { local(2024, 3, 8), local(2024, 3, 15) } },
        // A period below 1 steps like 1 instead of standing still.
        { "period 0",
          local(2024, 3, 1),
          Repetition(RepetitionType::daily, 0),
          { local(2024, 3, 2), local(2024, 3, 3) } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Start and end are the same moment here, since only the end takes part in the walk. The
        // length of the expected list decides how many steps are made.
        EXPECT_EQ(
            walkOccurrences(recurringTask(c.anchor, c.anchor, c.rule), static_cast<int>(c.expected.size())),
            c.expected);
    }
}

// Stepping back must undo stepping forward even where a date was clipped: from 29 February 2024 a
// monthly task has to return to 31 January, not to 29 January. The last check passes a date in
// 2023 although the anchor lies in 2024, so stepping back does not stop at the anchor.
TEST_F(RepetitionHelperTest, StepsBackRetraceStepsForward)
{
    const RepetitionHelper helper;
    // The order matters, because the two checks after the loop pick the weekday task as tasks[2]
    // and the monthly one as tasks[0]. The daily task at 23:30 begins on 30 March, so in a zone
    // that changes its clocks the next night, its steps must still keep the clock time.
    const std::vector<QVTask> tasks = {
        recurringTask(local(2024, 1, 31, 9, 0), local(2024, 1, 31, 18, 0), kMonthly),
        recurringTask(local(2024, 2, 29), local(2024, 2, 29), Repetition(RepetitionType::yearly)),
        recurringTask(local(2024, 3, 1), local(2024, 3, 1),
                      Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 5 })),
        recurringTask(local(2024, 1, 31), local(2024, 1, 31), Repetition(RepetitionType::lastDayOfMonth, 2)),
        recurringTask(local(2024, 3, 30, 23, 30), local(2024, 3, 30, 23, 30),
                      Repetition(RepetitionType::daily)),
    };
    for (const QVTask &task : tasks) {
        SCOPED_TRACE(enumText(task.repetition->type()).toStdString());
        const QList<QDateTime> forward = walkOccurrences(task, 30);
        // The walk leaves out the anchor, so index 0 has no predecessor in the list and is
        // compared with originalEndDate after the loop.
        for (int i = forward.size() - 1; i > 0; --i)
            EXPECT_EQ(helper.getPreviousRepetitionDate(forward[i], task), forward[i - 1]);
        EXPECT_EQ(helper.getPreviousRepetitionDate(forward[0], task), *task.originalEndDate);
    }
    // From Monday back to the previous Friday.
    EXPECT_EQ(helper.getPreviousRepetitionDate(local(2024, 3, 11), tasks[2]), local(2024, 3, 8));
    // From 31 March back to the end of February.
    EXPECT_EQ(helper.getPreviousRepetitionDate(local(2023, 3, 31), tasks[0]), local(2023, 2, 28));
}

// The number of repetitions includes the first one, so a daily rule with period 2 and 5
// repetitions ends 4 * 2 = 8 days after 10 March, on 18 March. The result is the start of that
// day, whatever the clock time of the end date.
TEST_F(RepetitionHelperTest, DeadlineOfTheLastOccurrence)
{
    const RepetitionHelper helper;
    struct Case
    {
        const char *what;
        QDateTime end;
        Repetition rule;
        std::optional<QDateTime> expected;
    };
    // Weekday rules count weeks here, not single occurrences, and the deadline is the last listed
    // day of the final week. From Tuesday 5 March with 2 repetitions that is Thursday 14 March.
    // Unlike in stepping, the period does count: with period 2 the final week lies two weeks on,
    // which gives 21 March.
    const std::vector<Case> cases = {
        { "daily", local(2024, 3, 10, 18, 0), Repetition(RepetitionType::daily, 2, 5), local(2024, 3, 18) },
        { "weekly", local(2024, 3, 10, 18, 0), Repetition(RepetitionType::weekly, 1, 3), local(2024, 3, 24) },
        { "monthly", local(2024, 1, 31, 18, 0), Repetition(RepetitionType::monthly, 1, 2),
          local(2024, 2, 29) },
        { "yearly", local(2024, 2, 29), Repetition(RepetitionType::yearly, 1, 2), local(2025, 2, 28) },
        { "month end", local(2024, 4, 30), Repetition(RepetitionType::lastDayOfMonth, 1, 2),
          local(2024, 5, 31) },
        // 5 March 2024 is a Tuesday: the Thursday of the following week.
        { "weekdays", local(2024, 3, 5, 9, 0), Repetition(RepetitionType::byDaysOfWeek, 1, 2, { 2, 4 }),
          local(2024, 3, 14) },
        { "weekdays every other week", local(2024, 3, 5, 9, 0),
          Repetition(RepetitionType::byDaysOfWeek, 2, 2, { 2, 4 }), local(2024, 3, 21) },
        { "weekdays, none listed", local(2024, 3, 5, 9, 0), Repetition(RepetitionType::byDaysOfWeek, 1, 2),
          local(2024, 3, 12) },
        { "single occurrence", local(2024, 3, 10, 18, 0), Repetition(RepetitionType::daily, 7, 1),
          local(2024, 3, 10) },
        { "endless", local(2024, 3, 10, 18, 0), Repetition(RepetitionType::daily, 1, 0), std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(helper.getRepetitionDeadlineDate(c.end, c.rule), c.expected);
        // The task's own method must agree with the helper for the same end and rule, including
        // the empty result for an endless series.
        EXPECT_EQ(recurringTask(c.end, c.end, c.rule).repetitionEndDate(), c.expected);
    }
    // A task without a rule has no deadline and gets an empty result. This differs from a task
    // that has a rule but no end date, which throws, as a later test checks.
    QVTask oneOff;
    EXPECT_EQ(oneOff.repetitionEndDate(), std::nullopt);
}

// Counting goes by day and leaves out the day asked about. With the anchor on 1 March and a period
// of 3 days, 7 March gives 2, for the 1st and the 4th, although 7 March is itself an occurrence; 8
// March gives 3. The anchor's 18:00 does not matter, so asking about midnight on 1 March gives 0.
TEST_F(RepetitionHelperTest, CountsOccurrencesBefore)
{
    const RepetitionHelper helper;
    const QDateTime anchor = local(2024, 3, 1, 18, 0);
    struct Case
    {
        Repetition rule;
        QDateTime date;
        int before;
    };
    const std::vector<Case> cases = {
        { Repetition(RepetitionType::daily, 3), local(2024, 3, 7, 9, 0), 2 },
        { Repetition(RepetitionType::daily, 3), local(2024, 3, 1), 0 },
        { Repetition(RepetitionType::daily, 3), local(2024, 3, 8), 3 },
        { Repetition(RepetitionType::weekly, 2), local(2024, 3, 29), 2 },
        { Repetition(RepetitionType::monthly, 1), local(2024, 6, 1), 3 },
        { Repetition(RepetitionType::lastDayOfMonth, 1), local(2024, 6, 30), 3 },
        { Repetition(RepetitionType::yearly, 2), local(2030, 3, 1), 3 },
        // Friday 1 March; Monday, Wednesday and Friday: Fri, Mon, Wed, Fri, Mon before 13 March.
        { Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 5 }), local(2024, 3, 13), 5 },
        { Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 5 }), local(2024, 3, 15), 6 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(helper.getRepetitionCountBefore(c.date, anchor, c.rule), c.before);
        // The last argument adds one whether or not the date falls on an occurrence: 8 March lies
        // between the 7th and the 10th and still goes from 3 to 4.
        EXPECT_EQ(helper.getRepetitionCountBefore(c.date, anchor, c.rule, true), c.before + 1);
    }
    // This variant takes the anchor and the rule from the task. The copy moved to 4 March must
    // give the same 2; counting from its current dates would find only the 4th before the 7th.
    const QVTask task = recurringTask(anchor, anchor, Repetition(RepetitionType::daily, 3));
    EXPECT_EQ(helper.getRepetitionCountBeforeDateByTask(local(2024, 3, 7), task), 2);
    // Counted from the anchor, not from the dates of a copy moved onto an occurrence.
    EXPECT_EQ(helper.getRepetitionCountBeforeDateByTask(local(2024, 3, 7),
                                                        helper.adjustTaskDatesBy(local(2024, 3, 4), task)),
              2);
}

// The test goes by calendar day: 12 March at 23:00 is accepted although the task ends at 18:00.
// Days before the start are refused even when they fit the pattern, such as 8 March for a two-day
// rule that begins on 10 March, or Thursday 29 February for a Tuesday and Thursday rule that
// begins on 5 March.
TEST_F(RepetitionHelperTest, ScheduledDays)
{
    const RepetitionHelper helper;
    struct Case
    {
        const char *what;
        QDateTime start;
        QDateTime end;
        Repetition rule;
        QList<QDateTime> scheduled;
        QList<QDateTime> notScheduled;
    };
    // For monthly and yearly rules the whole span from start to end is shifted. With period 2, 28
    // March to 3 April becomes 28 May to 3 June, so 2 June is scheduled through the copy that
    // began in May, while 30 April falls in the skipped month. Across a year end, 1 January 2026
    // likewise belongs to the copy that began in December 2025, and 1 January 2025 to none.
    const std::vector<Case> cases = {
        { "daily, period 2",
          local(2024, 3, 10, 9, 0),
          local(2024, 3, 10, 18, 0),
          Repetition(RepetitionType::daily, 2),
          { local(2024, 3, 10), local(2024, 3, 12, 23, 0), local(2024, 4, 1) },
          { local(2024, 3, 11), local(2024, 3, 8), local(2024, 3, 9, 23, 59) } },
        { "weekly",
          local(2024, 3, 4),
          local(2024, 3, 4),
          Repetition(RepetitionType::weekly, 1),
          { local(2024, 3, 11), local(2024, 10, 28) },
          { local(2024, 3, 5), local(2024, 2, 26) } },
        { "weekdays",
          local(2024, 3, 5),
          local(2024, 3, 5),
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 2, 4 }),
          { local(2024, 3, 5), local(2024, 3, 7), local(2024, 3, 12) },
          { local(2024, 3, 6), local(2024, 2, 29) } },
        { "month ends",
          local(2024, 1, 31),
          local(2024, 1, 31),
          Repetition(RepetitionType::lastDayOfMonth),
          { local(2024, 2, 29), local(2024, 4, 30) },
          { local(2024, 3, 30), local(2023, 12, 31) } },
        // Every day of a shifted copy of the span counts.
        { "monthly across a month end, period 2",
          local(2024, 3, 28),
          local(2024, 4, 3),
          Repetition(RepetitionType::monthly, 2),
          { local(2024, 3, 29), local(2024, 4, 2), local(2024, 5, 28), local(2024, 5, 30), local(2024, 6, 2),
            local(2024, 6, 3, 23, 59) },
          { local(2024, 4, 30), local(2024, 4, 4), local(2024, 5, 27), local(2024, 6, 4),
            local(2024, 3, 27) } },
        { "monthly within a month",
          local(2024, 3, 5, 9, 0),
          local(2024, 3, 10, 18, 0),
          Repetition(RepetitionType::monthly, 1),
          { local(2024, 3, 10), local(2024, 4, 10), local(2024, 4, 7), local(2024, 4, 5) },
          { local(2024, 4, 4), local(2024, 4, 11), local(2024, 3, 4) } },
        { "yearly",
          local(2024, 3, 5),
          local(2024, 3, 10),
          Repetition(RepetitionType::yearly, 1),
          { local(2025, 3, 10), local(2025, 3, 7), local(2024, 3, 6) },
          { local(2025, 3, 11), local(2025, 3, 4), local(2024, 3, 4) } },
        { "yearly across a year end, period 2",
          local(2023, 12, 30),
          local(2024, 1, 2),
          Repetition(RepetitionType::yearly, 2),
          { local(2025, 12, 31), local(2026, 1, 1), local(2023, 12, 31) },
          { local(2024, 12, 31), local(2025, 1, 1), local(2026, 1, 3) } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QDateTime &date : c.scheduled)
            EXPECT_TRUE(helper.isScheduledFor(date, c.end, c.rule, c.start))
                << qPrintable(date.toString(Qt::ISODate));
        for (const QDateTime &date : c.notScheduled)
            EXPECT_FALSE(helper.isScheduledFor(date, c.end, c.rule, c.start))
                << qPrintable(date.toString(Qt::ISODate));
    }
}

// adjustTaskDatesBy returns a copy whose current dates lie on the occurrence that covers the given
// day. The day only selects the occurrence: midnight on 5 June still gives 9:00 to 17:00, the
// clock times of the task.
TEST_F(RepetitionHelperTest, MovesACopyOntoAnOccurrence)
{
    const RepetitionHelper helper;
    const QVTask daily =
        recurringTask(local(2024, 6, 1, 9, 0), local(2024, 6, 1, 17, 0), Repetition(RepetitionType::daily));
    const QVTask onDay = helper.adjustTaskDatesBy(local(2024, 6, 5), daily);
    EXPECT_EQ(onDay.startDate, local(2024, 6, 5, 9, 0));
    EXPECT_EQ(onDay.endDate, local(2024, 6, 5, 17, 0));
    // The anchor stays on 1 June in the copy. If it moved along, later steps and counts made from
    // the copy would start from the wrong day.
    EXPECT_EQ(onDay.originalStartDate, daily.originalStartDate);
    EXPECT_EQ(onDay.uuid, daily.uuid);

    struct Case
    {
        QDateTime date;
        QDateTime start;
        QDateTime end;
    };
    // The span crosses a month end, so the month of the given date does not tell which copy is
    // meant. 30 May and 2 June must both lead to 28 May to 3 June, and 2 April must leave the task
    // on its first span.
    const QVTask monthly = recurringTask(local(2024, 3, 28, 8, 0), local(2024, 4, 3, 20, 0),
                                         Repetition(RepetitionType::monthly, 2));
    for (const Case &c :
         std::vector<Case> { { local(2024, 3, 30), local(2024, 3, 28, 8, 0), local(2024, 4, 3, 20, 0) },
                             { local(2024, 4, 2), local(2024, 3, 28, 8, 0), local(2024, 4, 3, 20, 0) },
                             { local(2024, 5, 30), local(2024, 5, 28, 8, 0), local(2024, 6, 3, 20, 0) },
                             { local(2024, 6, 2), local(2024, 5, 28, 8, 0), local(2024, 6, 3, 20, 0) } }) {
        const QVTask moved = helper.adjustTaskDatesBy(c.date, monthly);
        EXPECT_EQ(moved.startDate, c.start) << qPrintable(c.date.toString(Qt::ISODate));
        EXPECT_EQ(moved.endDate, c.end) << qPrintable(c.date.toString(Qt::ISODate));
    }
    // The same holds across a year end: 1 January 2025 belongs to the span that began on 30
    // December 2024, so using the year of the given date for the start would be one year too late.
    const QVTask yearly = recurringTask(local(2023, 12, 30, 8, 0), local(2024, 1, 2, 20, 0),
                                        Repetition(RepetitionType::yearly));
    for (const Case &c :
         std::vector<Case> { { local(2023, 12, 31), local(2023, 12, 30, 8, 0), local(2024, 1, 2, 20, 0) },
                             { local(2024, 12, 31), local(2024, 12, 30, 8, 0), local(2025, 1, 2, 20, 0) },
                             { local(2025, 1, 1), local(2024, 12, 30, 8, 0), local(2025, 1, 2, 20, 0) } }) {
        const QVTask moved = helper.adjustTaskDatesBy(c.date, yearly);
        EXPECT_EQ(moved.startDate, c.start) << qPrintable(c.date.toString(Qt::ISODate));
        EXPECT_EQ(moved.endDate, c.end) << qPrintable(c.date.toString(Qt::ISODate));
    }
}

// The result is the end of the first occurrence that has no event and, when a third argument is
// given, does not end before that moment. Both conditions have to hold together: from 6 June the
// two-day rule offers 7 June, and once that day has an event the answer is 9 June.
TEST_F(RepetitionHelperTest, FirstOccurrenceWithoutEvent)
{
    const RepetitionHelper helper;
    const QVTask daily = recurringTask(local(2024, 6, 1, 9, 0), local(2024, 6, 1, 17, 0),
                                       Repetition(RepetitionType::daily, 2));
    // The events carry midnight while the occurrences end at 17:00, so they are matched by day. A
    // skipped event takes up its occurrence just as a completed one does, which makes 5 June the
    // first free day.
    const QList<QVEvent> events = { event(local(2024, 6, 1)),
                                    event(local(2024, 6, 3), QVEventType::skipped) };
    EXPECT_EQ(helper.getFirstRepetitionDate({}, daily), local(2024, 6, 1, 17, 0));
    EXPECT_EQ(helper.getFirstRepetitionDate(events, daily), local(2024, 6, 5, 17, 0));
    EXPECT_EQ(helper.getFirstRepetitionDate(events, daily, local(2024, 6, 6)), local(2024, 6, 7, 17, 0));
    EXPECT_EQ(helper.getFirstRepetitionDate(events + QList<QVEvent> { event(local(2024, 6, 7)) }, daily,
                                            local(2024, 6, 6)),
              local(2024, 6, 9, 17, 0));

    // Monthly: an event anywhere in an occurrence's span marks that occurrence.
    const QVTask monthly = recurringTask(local(2024, 3, 28, 8, 0), local(2024, 4, 3, 20, 0), kMonthly);
    // The event of 30 March takes the span ending on 3 April and that of 1 May the span ending on
    // 3 May, which leaves 3 June.
    EXPECT_EQ(helper.getFirstRepetitionDate({ event(local(2024, 3, 30)), event(local(2024, 5, 1)) }, monthly),
              local(2024, 6, 3, 20, 0));

    // A start far after the anchor is reached at once, not step by step.
    EXPECT_EQ(helper.getFirstRepetitionDate({}, daily, local(2999, 1, 1)), local(2999, 1, 1, 17, 0));
    EXPECT_EQ(helper.getFirstRepetitionDate({ event(local(2999, 1, 1)) }, daily, local(2998, 12, 31, 18, 0)),
              local(2999, 1, 3, 17, 0));
    // 1 January 2999 is a Tuesday, so with Monday and Thursday listed the next occurrence is
    // Thursday the 3rd. The jump therefore has to land on a listed day, not just on the right
    // week.
    const QVTask weekdays = recurringTask(local(2024, 6, 3, 9, 0), local(2024, 6, 3, 17, 0),
                                          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 4 }));
    EXPECT_EQ(helper.getFirstRepetitionDate({}, weekdays, local(2999, 1, 1)), local(2999, 1, 3, 17, 0));
    EXPECT_EQ(helper.getFirstRepetitionDate({}, monthly, local(2999, 1, 1)), local(2999, 1, 3, 20, 0));

    // A walk that cannot reach its goal stops with an error instead of running on: a start beyond the
    // calendar, or an event on every occurrence.
    EXPECT_THROW(helper.getFirstRepetitionDate({}, daily, QDate(30000, 1, 1).startOfDay()),
                 RecurrenceLimitException);
    // The events lie two days apart like the occurrences and cover the anchor plus kMaxSteps
    // further ones, so the search meets no free day within its limit. The cast makes the product
    // 64 bits wide before it is passed to addDays.
    QList<QVEvent> everyOccurrence;
    for (int i = 0; i <= RepetitionHelper::kMaxSteps; ++i)
        everyOccurrence.append(event(local(2024, 6, 1).addDays(2 * qint64(i))));
    EXPECT_THROW(helper.getFirstRepetitionDate(everyOccurrence, daily), RecurrenceLimitException);
}

// The day asked about is 8 June at 15:00, between the occurrences of 7 and 9 June. The expected
// numbers are matched by position, so their order must follow that of EventCountInfo. The extra
// parentheses around them keep the preprocessor from taking the commas inside the braces as
// separators of macro arguments.
TEST_F(RepetitionHelperTest, EventSummary)
{
    const RepetitionHelper helper;
    const QVTask daily = recurringTask(local(2024, 6, 1, 9, 0), local(2024, 6, 1, 17, 0),
                                       Repetition(RepetitionType::daily, 2));
    const QList<QVEvent> events = {
        event(local(2024, 6, 1)), // on an occurrence, before the day
        event(local(2024, 6, 3), QVEventType::skipped), // on an occurrence, before the day
        event(local(2024, 6, 4), QVEventType::completed), // not on an occurrence
        event(local(2024, 6, 9), QVEventType::cancelled), // on an occurrence, after the day
        event(local(2024, 5, 30), QVEventType::completed), // before the series
    };
    // Occurrences before 8 June: 1, 3, 5, 7 June; two of them have events.
    EXPECT_EQ(helper.getEventCountInfo(events, local(2024, 6, 8, 15, 0), daily),
              (EventCountInfo { 3, 1, 2, 3 }));
}

TEST_F(RepetitionHelperTest, OnlyRecurringTasksAreAccepted)
{
    const RepetitionHelper helper;
    QVTask task = recurringTask(local(2024, 6, 1), local(2024, 6, 1), Repetition(RepetitionType::daily));
    // Each copy lacks exactly one of the three things a recurring task needs: the rule, the start
    // or the end. Any one missing must be enough for a refusal.
    std::vector<QVTask> broken(3, task);
    broken[0].repetition.reset();
    broken[1].startDate.reset();
    broken[2].endDate.reset();
    for (const QVTask &t : broken) {
        // The exception is caught by hand because its message is checked too, which EXPECT_THROW
        // alone does not do. If nothing is thrown, FAIL records the failure and leaves the test.
        try {
            helper.getNextRepetitionDate(local(2024, 6, 1), t);
            FAIL() << "no exception";
        } catch (const UnsupportedOperationException &error) {
            EXPECT_EQ(error.message(), QStringLiteral("This method supports only recurring tasks"));
        }
        EXPECT_THROW(helper.adjustTaskDatesBy(local(2024, 6, 1), t), UnsupportedOperationException);
        EXPECT_THROW(helper.getFirstRepetitionDate({}, t), UnsupportedOperationException);
    }
    // The rule is still set here and only the end date is missing, so this throws instead of
    // returning an empty deadline.
    EXPECT_THROW(broken[2].repetitionEndDate(), UnsupportedOperationException);
}

// The search for the first occurrence from a later day jumps close to it; what it finds must be what
// stepping from the anchor finds.
TEST_F(RepetitionHelperTest, FirstOccurrenceFromALaterDayMatchesAStepByStepWalk)
{
    const RepetitionHelper helper;
    // The fixed seed gives the same sequence of random numbers in each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    const std::vector<Repetition> rules = {
        Repetition(RepetitionType::daily, 1),
        Repetition(RepetitionType::daily, 3),
        Repetition(RepetitionType::weekly, 2),
        Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 2, 7 }),
        Repetition(RepetitionType::byDaysOfWeek, 2, 0, { 1, 3, 5 }),
        Repetition(RepetitionType::lastDayOfMonth, 1),
        Repetition(RepetitionType::monthly, 1),
        Repetition(RepetitionType::monthly, 5),
        Repetition(RepetitionType::yearly, 1),
    };
    for (int i = 0; i < 400; ++i) {
        const Repetition &rule = rules[random() % rules.size()];
        const QDateTime end =
            local(2020, 1, 1).addDays(random() % 1500).addSecs((random() % 2) * 3600 * (random() % 24));
        // The cast must come before the minus: the generator returns an unsigned number, and
        // negating that would wrap to a huge value. Spans of up to 39 days can be longer than the
        // step of the rule, so neighbouring occurrences may overlap.
        const QDateTime start = end.addDays(-qint64(random() % 40));
        const QVTask task = recurringTask(start, end, rule);
        // The search start ranges from 100 days before the end date to about 2900 days after it.
        // When it is not later than the anchor, the walk below makes no step and the anchor itself
        // is the answer.
        const QDateTime from = end.addDays(qint64(random() % 3000) - 100).addSecs(random() % 86400);
        QDateTime reference = *task.originalEndDate;
        // The comparison is strict, so an occurrence that ends exactly at the search start counts
        // as found. One that ends earlier on the same day does not: an end at 10:00 with a search
        // from 11:00 moves on to the next occurrence.
        while (reference < from)
            reference = helper.getNextRepetitionDate(reference, task);
        const QDateTime got = helper.getFirstRepetitionDate({}, task, from);
        EXPECT_EQ(got, reference) << i << " " << end.toString(Qt::ISODate).toStdString() << " from "
                                  << from.toString(Qt::ISODate).toStdString() << " rule " << int(rule.type());
    }
}

// The first free occurrence walks over days; what it finds must be what stepping over the
// occurrences and looking up each one's day start among the events finds, at any clock time and
// across daylight-saving changes.
TEST_F(RepetitionHelperTest, FirstFreeOccurrenceMatchesAStepByStepWalkOverEvents)
{
    const RepetitionHelper helper;
    std::mt19937 random(11);
    // Monthly and yearly rules are left out because an event anywhere in their span marks the
    // occurrence, while the reference below looks only at the day of the end.
    const std::vector<Repetition> rules = {
        Repetition(RepetitionType::daily, 1),
        Repetition(RepetitionType::daily, 2),
        Repetition(RepetitionType::weekly, 1),
        Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 6 }),
        Repetition(RepetitionType::lastDayOfMonth, 1),
    };
    for (int i = 0; i < 300; ++i) {
        const Repetition &rule = rules[random() % rules.size()];
        // About a third of the ends fall on midnight. With a span of one hour the start then lies
        // on the previous day, so the lookup must use the day of the end.
        const QDateTime end =
            local(2023, 1, 1)
                .addDays(random() % 700)
                .addSecs((random() % 3) ? 3600 * qint64(random() % 24) + 60 * (random() % 4) : 0);
        const QVTask task = recurringTask(end.addSecs(-3600), end, rule);
        // Events on a run of occurrences from the anchor, some skipped, plus a few off the rule.
        QList<QVEvent> events;
        QDateTime occurrence = end;
        const int run = int(random() % 80);
        // About one occurrence in six gets no event, which leaves gaps for the search to find.
        // Within the run, positions divisible by 4 become skipped events, whose type must not
        // change the result.
        for (int k = 0; k < run; ++k, occurrence = helper.getNextRepetitionDate(occurrence, task))
            if (random() % 6)
                events.append(event(occurrence.date().startOfDay(),
                                    k % 4 ? QVEventType::completed : QVEventType::skipped));
        for (int k = 0; k < 3; ++k)
            events.append(event(end.date().addDays(random() % 200).startOfDay()));
        // Half of the searches have no lower bound and begin at the anchor. The others begin up to
        // 120 days later, which may be inside or past the run of events.
        const std::optional<QDateTime> from = random() % 2
            ? std::optional(end.addDays(qint64(random() % 120)).addSecs(random() % 86400))
            : std::nullopt;

        QDateTime expected = *task.originalEndDate;
        // Both sides are compared as moments in milliseconds, with the occurrence first reduced to
        // the start of its day. The events were built with startOfDay too, so this also matches on
        // a day whose midnight is skipped by a clock change.
        auto hasEvent = [&](const QDateTime &date) {
            return std::any_of(events.cbegin(), events.cend(), [&](const QVEvent &e) {
                return e.date.toMSecsSinceEpoch() == date.date().startOfDay().toMSecsSinceEpoch();
            });
        };
        // Both conditions are tested again after each step, since the occurrence reached by
        // passing one may fail the other. The walk ends because the list of events is finite.
        while ((from && expected < *from) || hasEvent(expected))
            expected = helper.getNextRepetitionDate(expected, task);
        EXPECT_EQ(helper.getFirstRepetitionDate(events, task, from), expected)
            << i << " " << end.toString(Qt::ISODate).toStdString() << " rule " << int(rule.type());
    }
}
