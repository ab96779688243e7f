/*
 * Checks how repeating dates are calculated: next and previous occurrences, whether a day is
 * covered, the last day of a limited rule, and moving a task onto an occurrence. The tests build a
 * task with recurring, then step through it with walk or question the helper directly. They
 * concentrate on month ends, leap days, skipped hours, multi-day spans and extreme numbers, where
 * adding a period to the previous result would drift or overflow.
 */
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"
#include "date_test_support.h"

#include <climits>

namespace {

// Sets the current and the original dates to the same values, so the task stands on its first
// occurrence and has not been moved.
QVTask recurring(const QDateTime &start, const QDateTime &end, const Repetition &rule)
{
    QVTask task;
    task.uuid = QStringLiteral("task");
    task.startDate = start;
    task.endDate = end;
    task.originalStartDate = start;
    task.originalEndDate = end;
    task.repetition = rule;
    return task;
}

// Returns the count dates that follow from, without from itself. Each step feeds the previous
// result back in, so a clamped day or shifted hour that leaked into the next occurrence would show
// up in the list.
QList<QDateTime> walk(const QVTask &task, const QDateTime &from, int count)
{
    const RepetitionHelper helper;
    QList<QDateTime> dates { from };
    while (dates.size() <= count)
        dates.append(helper.getNextRepetitionDate(dates.last(), task));
    dates.removeFirst();
    return dates;
}

} // namespace

using RepetitionAnchorTest = DateTest;

// Every occurrence is computed from the anchor, so neither a clamped month end nor an hour skipped by
// a daylight-saving change carries over to the next occurrence.
TEST_F(RepetitionAnchorTest, OccurrencesComeFromTheAnchorNotFromThePreviousOne)
{
    const RepetitionHelper helper;
    // The anchor day is 31, so every second month gives 29 February, 30 April, 30 June and 31
    // August. Stepping from the previous result would stay on the 29th after February.
    const QVTask everyOtherMonth = recurring(local(2023, 12, 31, 9, 0), local(2023, 12, 31, 18, 0),
                                             Repetition(RepetitionType::monthly, 2));
    EXPECT_EQ(walk(everyOtherMonth, *everyOtherMonth.endDate, 4),
              (QList<QDateTime> { local(2024, 2, 29, 18, 0), local(2024, 4, 30, 18, 0),
                                  local(2024, 6, 30, 18, 0), local(2024, 8, 31, 18, 0) }));
    // Going back obeys the same rule: the occurrence before 31 August is 30 June, the anchor's 31
    // clamped to that month.
    EXPECT_EQ(helper.getPreviousRepetitionDate(local(2024, 8, 31, 18, 0), everyOtherMonth),
              local(2024, 6, 30, 18, 0));
    EXPECT_TRUE(helper.isScheduledFor(local(2024, 4, 30), *everyOtherMonth.endDate,
                                      *everyOtherMonth.repetition, *everyOtherMonth.startDate));
    EXPECT_FALSE(helper.isScheduledFor(local(2024, 4, 29), *everyOtherMonth.endDate,
                                       *everyOtherMonth.repetition, *everyOtherMonth.startDate));
    // The first occurrence counts towards the limit, so three of them are 31 December, 29 February
    // and 30 April. The result is the start of the last day, not the 18:00 of the task's end.
    EXPECT_EQ(
        helper.getRepetitionDeadlineDate(*everyOtherMonth.endDate, Repetition(RepetitionType::monthly, 2, 3)),
        local(2024, 4, 30));

    // 02:30 does not exist on the spring-forward days of Berlin (31 March 2024) and Auckland
    // (29 September 2024); the day after it is 02:30 again. In zones without the gap every day is 02:30.
    for (const QDate &gapDay : { QDate(2024, 3, 31), QDate(2024, 9, 29) }) {
        // Starting two days before the gap makes the four steps land on the day before it, the gap
        // day and the two days after, which is what the loop from -1 to 2 builds.
        const QDateTime anchor = DateTimeExt::localDateTime(gapDay.addDays(-2), QTime(2, 30));
        const QVTask daily = recurring(anchor, anchor, Repetition(RepetitionType::daily));
        QList<QDateTime> expected;
        for (int day = -1; day <= 2; ++day)
            expected.append(DateTimeExt::localDateTime(gapDay.addDays(day), QTime(2, 30)));
        EXPECT_EQ(walk(daily, anchor, 4), expected) << gapDay.toString(Qt::ISODate).toStdString();
        // expected[1] is the gap day itself, whose time may have been moved. The next occurrence
        // must be back at 02:30.
        EXPECT_EQ(helper.getNextRepetitionDate(expected[1], daily).time(), QTime(2, 30));
    }

    // A walk over day starts stays on day starts.
    const QVTask weekly =
        recurring(local(2024, 3, 1, 9, 0), local(2024, 3, 1, 17, 0), Repetition(RepetitionType::weekly));
    EXPECT_EQ(walk(weekly, local(2024, 3, 1), 2),
              (QList<QDateTime> { local(2024, 3, 8), local(2024, 3, 15) }));
}

TEST_F(RepetitionAnchorTest, SpansFromTheMonthEndCoverTheirClampedOccurrences)
{
    const RepetitionHelper helper;
    // The first span runs from 30 January to 2 February, three days. Counting three days back from
    // 2 May would start that occurrence on 29 April, but it starts on the 30th, the anchor's day,
    // so the 29th is not covered. The yearly span from 29 February starts on 28 February in a
    // common year, and 27 February 2025 lies in the gap after the first span's end on 10 January.
    const struct
    {
        const char *what;
        QDateTime start;
        QDateTime end;
        RepetitionType type;
        QDate day;
        bool scheduled;
    } cases[] = {
        { "monthly, clamped start in February", local(2024, 1, 30, 9, 0), local(2024, 2, 2, 9, 0),
          RepetitionType::monthly, QDate(2024, 2, 29), true },
        { "monthly, clamped start in April", local(2024, 1, 30, 9, 0), local(2024, 2, 2, 9, 0),
          RepetitionType::monthly, QDate(2024, 4, 30), true },
        { "monthly, the day before the span", local(2024, 1, 30, 9, 0), local(2024, 2, 2, 9, 0),
          RepetitionType::monthly, QDate(2024, 4, 29), false },
        { "monthly, end of the span", local(2024, 1, 30, 9, 0), local(2024, 2, 2, 9, 0),
          RepetitionType::monthly, QDate(2024, 5, 2), true },
        { "monthly, after the span", local(2024, 1, 30, 9, 0), local(2024, 2, 2, 9, 0),
          RepetitionType::monthly, QDate(2024, 5, 3), false },
        { "monthly, before the first occurrence", local(2024, 1, 30, 9, 0), local(2024, 2, 2, 9, 0),
          RepetitionType::monthly, QDate(2024, 1, 29), false },
        { "yearly from 29 February, common year", local(2024, 2, 29, 9, 0), local(2025, 1, 10, 9, 0),
          RepetitionType::yearly, QDate(2025, 2, 28), true },
        { "yearly from 29 February, the day before", local(2024, 2, 29, 9, 0), local(2025, 1, 10, 9, 0),
          RepetitionType::yearly, QDate(2025, 2, 27), false },
        { "yearly from 29 February, next leap year", local(2024, 2, 29, 9, 0), local(2025, 1, 10, 9, 0),
          RepetitionType::yearly, QDate(2028, 2, 29), true },
    };
    // The day is asked for at noon, later than the 09:00 end, and 2 May still counts: coverage
    // goes by whole days.
    for (const auto &c : cases)
        EXPECT_EQ(helper.isScheduledFor(QDateTime(c.day, QTime(12, 0)), c.end, Repetition(c.type), c.start),
                  c.scheduled)
            << c.what;
}

// Rules arrive from other devices with any integer: nothing overflows (the sanitizers check), nothing
// wraps into the past, and a last day no date-time can hold means no end.
TEST_F(RepetitionAnchorTest, HugeRulesNeitherOverflowNorWrap)
{
    const RepetitionHelper helper;
    const QDateTime end = local(2024, 3, 10, 18, 0);
    for (const RepetitionType type :
         { RepetitionType::daily, RepetitionType::weekly, RepetitionType::monthly, RepetitionType::yearly,
           RepetitionType::lastDayOfMonth, RepetitionType::byDaysOfWeek }) {
        // The pairs stress many occurrences, a huge step, and both together. INT_MAX times INT_MAX
        // is about 4.6e18, which overflows an int but fits in 64 bits; turning that many weeks
        // into days, times 7, no longer fits even there.
        for (const auto &[period, repetitions] :
             { std::pair { 1, 200000000 }, std::pair { INT_MAX, 2 }, std::pair { INT_MAX, INT_MAX } }) {
            SCOPED_TRACE(testing::Message() << int(type) << " " << period << " " << repetitions);
            const Repetition rule(type, period, repetitions);
            // Every one of these ends beyond the year 9999: a date after it, or none.
            const std::optional<QDateTime> last = helper.getRepetitionDeadlineDate(end, rule);
            EXPECT_TRUE(!last || (last->isValid() && last->date().year() > DateTimeExt::kMaxYear));
            const QVTask task = recurring(end, end, rule);
            // An invalid date is the accepted answer for "no such occurrence". A valid one must
            // lie strictly after the end, or strictly before it for the previous occurrence below,
            // which a wrapped sum would violate.
            const QDateTime next = helper.getNextRepetitionDate(end, task);
            EXPECT_TRUE(!next.isValid() || next > end);
            const QDateTime previous = helper.getPreviousRepetitionDate(end, task);
            EXPECT_TRUE(!previous.isValid() || previous < end);
            if (period == INT_MAX && type != RepetitionType::byDaysOfWeek)
                EXPECT_FALSE(helper.isScheduledFor(local(2030, 3, 10), end, rule, end));
            // The result is not compared. The call is made so that the sanitizers see the counting
            // run over the longest range.
            helper.getRepetitionCountBefore(local(9999, 12, 31), end, rule);
        }
    }
    // Yearly with INT_MAX: no next occurrence at all; yearly with 200,000,000 occurrences ends in
    // that many years.
    EXPECT_FALSE(
        helper.getNextRepetitionDate(end, recurring(end, end, Repetition(RepetitionType::yearly, INT_MAX)))
            .isValid());
    // The first occurrence is in 2024, so the last of 200,000,000 is 199,999,999 years later: 2024
    // + 199999999 = 200002023.
    EXPECT_EQ(helper.getRepetitionDeadlineDate(end, Repetition(RepetitionType::yearly, 1, 200000000)),
              QDate(200002023, 3, 10).startOfDay(Qt::LocalTime));
    // An ordinary rule as a control: 100 daily occurrences end 99 days after 10 March, on 17 June.
    EXPECT_EQ(helper.getRepetitionDeadlineDate(end, Repetition(RepetitionType::daily, 1, 100)),
              local(2024, 6, 17));
}

// A multi-day occurrence that starts on a clamped month end is found from any of its days, and a
// copy moved onto it takes that occurrence's start and end, not the first one's nor a neighbour's.
TEST_F(RepetitionAnchorTest, ACopyMovesOntoTheOccurrenceThatHoldsTheDay)
{
    const RepetitionHelper helper;
    // The first occurrence starts on the 31st and ends two days later in the next month, so its
    // days belong to two months and the start has to be clamped in shorter ones.
    const QVTask monthly =
        recurring(local(2024, 1, 31, 9, 0), local(2024, 2, 2, 18, 0), Repetition(RepetitionType::monthly));
    // This span lasts 338 days, nearly the whole period, so a day late in the year still belongs
    // to the occurrence that began in February.
    const QVTask yearly =
        recurring(local(2024, 2, 29, 9, 0), local(2025, 2, 1, 18, 0), Repetition(RepetitionType::yearly));
    const struct
    {
        const char *what;
        // A reference to one of the two tasks above, which must therefore outlive the table.
        const QVTask &task;
        QDate day;
        QDateTime start;
        QDateTime end;
    } cases[] = {
        { "monthly, first day of the first", monthly, QDate(2024, 1, 31), local(2024, 1, 31, 9, 0),
          local(2024, 2, 2, 18, 0) },
        { "monthly, last day of the first", monthly, QDate(2024, 2, 2), local(2024, 1, 31, 9, 0),
          local(2024, 2, 2, 18, 0) },
        { "monthly, clamped start in February", monthly, QDate(2024, 2, 29), local(2024, 2, 29, 9, 0),
          local(2024, 3, 2, 18, 0) },
        { "monthly, end of the February one", monthly, QDate(2024, 3, 2), local(2024, 2, 29, 9, 0),
          local(2024, 3, 2, 18, 0) },
        { "monthly, 31 March", monthly, QDate(2024, 3, 31), local(2024, 3, 31, 9, 0),
          local(2024, 4, 2, 18, 0) },
        { "monthly, clamped start in April", monthly, QDate(2024, 4, 30), local(2024, 4, 30, 9, 0),
          local(2024, 5, 2, 18, 0) },
        { "monthly, end of the April one", monthly, QDate(2024, 5, 2), local(2024, 4, 30, 9, 0),
          local(2024, 5, 2, 18, 0) },
        { "yearly, first day", yearly, QDate(2024, 2, 29), local(2024, 2, 29, 9, 0),
          local(2025, 2, 1, 18, 0) },
        { "yearly, clamped start in a common year", yearly, QDate(2025, 2, 28), local(2025, 2, 28, 9, 0),
          local(2026, 2, 1, 18, 0) },
        { "yearly, inside the second", yearly, QDate(2025, 12, 24), local(2025, 2, 28, 9, 0),
          local(2026, 2, 1, 18, 0) },
        { "yearly, next leap year", yearly, QDate(2028, 2, 29), local(2028, 2, 29, 9, 0),
          local(2029, 2, 1, 18, 0) },
    };
    // In the rows, the moved end lies as many days after the moved start as in the task itself: 29
    // February gives 2 March, and 28 February 2025 gives 1 February 2026.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime day = c.day.startOfDay(Qt::LocalTime);
        // Moving is only meaningful for a day the rule covers, so a row that fails this stops the
        // test. The day is passed as its start, before the 09:00 at which an occurrence begins,
        // and must still be found.
        ASSERT_TRUE(helper.isScheduledFor(day, *c.task.endDate, *c.task.repetition, *c.task.startDate));
        const QVTask moved = helper.adjustTaskDatesBy(day, c.task);
        EXPECT_EQ(moved.startDate, c.start);
        EXPECT_EQ(moved.endDate, c.end);
    }
}

// The last day of a rule with an end is a date even when it lies beyond the calendar the walks
// use; only a day no date-time can hold counts as no end.
TEST_F(RepetitionAnchorTest, AFarLastDayIsADate)
{
    const RepetitionHelper helper;
    const QDateTime end = local(2024, 2, 1, 18, 0);
    // 10,000 yearly occurrences include the one in 2024, so the last is 9,999 years later, in
    // 12023.
    EXPECT_EQ(helper.getRepetitionDeadlineDate(end, Repetition(RepetitionType::yearly, 1, 10000)),
              QDate(12023, 2, 1).startOfDay(Qt::LocalTime));
    EXPECT_EQ(helper.getRepetitionDeadlineDate(end, Repetition(RepetitionType::daily, 1, 4000000)),
              QDate(2024, 2, 1).addDays(3999999).startOfDay(Qt::LocalTime));
    const QVTask task = recurring(end, end, Repetition(RepetitionType::yearly, 1, 10000));
    EXPECT_EQ(task.repetitionEndDate(), QDate(12023, 2, 1).startOfDay(Qt::LocalTime));
    // With true as the last argument, the occurrence on the last day is counted too, so the count
    // gives back the rule's full 10,000.
    EXPECT_EQ(helper.getRepetitionCountBeforeDateByTask(*task.repetitionEndDate(), task, true), 10000);
    // About 4.6e18 years is more than a date can hold, so the rule is reported as having no end
    // instead of a wrapped date.
    EXPECT_EQ(helper.getRepetitionDeadlineDate(end, Repetition(RepetitionType::yearly, INT_MAX, INT_MAX)),
              std::nullopt);
}
