/*
 * Pins down the date helpers and the ISO and pattern text functions by comparing them with fixed
 * expected values. Inputs are mostly local wall-clock values, so the expectations hold in
 * whichever zone the process runs. The clock-change days are looped over in full each time: a day
 * that is ordinary in one zone has 23 or 25 hours in another. Tests that depend on the present pin
 * the clock first, and the fixture's teardown releases it.
 */
#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "date_test_support.h"

using namespace DateTimeExt;

namespace {

// Days on which the clocks change in the zones the tests run under (Berlin, Auckland, New York).
const QList<QDate> kClockChangeDays = { QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 4, 7),
                                        QDate(2024, 9, 29), QDate(2024, 3, 10),  QDate(2024, 11, 3) };

} // namespace

using DateTimeExtTest = DateTest;

// A day the target month lacks is cut back to that month's last day, not carried into the next: 31
// January plus 1 month is 29 February in 2024 and 28 February in 2023. The time of day stays, and
// negative counts cross year ends, so 31 January 2024 minus 13 months is 31 December 2022.
TEST_F(DateTimeExtTest, AddCalendarMonthsKeepsTheDayWithinTheMonth)
{
    struct Case
    {
        QDateTime from;
        int months;
        QDateTime expected;
    };
    const std::vector<Case> cases = {
        { local(2024, 1, 31, 10, 15), 1, local(2024, 2, 29, 10, 15) },
        { local(2023, 1, 31, 10, 15), 1, local(2023, 2, 28, 10, 15) },
        { local(2023, 12, 31, 23, 59), 2, local(2024, 2, 29, 23, 59) },
        { local(2024, 3, 15, 8, 0), -3, local(2023, 12, 15, 8, 0) },
        { local(2024, 4, 30), 1, local(2024, 5, 30) },
        { local(2024, 3, 31), -1, local(2024, 2, 29) },
        { local(2024, 2, 29), 12, local(2025, 2, 28) },
        { local(2024, 2, 29), 48, local(2028, 2, 29) },
        { local(2024, 1, 31), -13, local(2022, 12, 31) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.months));
        EXPECT_EQ(addCalendarMonths(c.from, c.months), c.expected);
    }
}

// Days are counted on the calendar, not as 24-hour blocks. Adding 86400 seconds to 09:00 before a
// 23-hour day would show 10:00, which these expectations reject.
TEST_F(DateTimeExtTest, DayArithmeticKeepsClockTimeAcrossClockChanges)
{
    for (const QDate &day : kClockChangeDays) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QDateTime before(day.addDays(-1), QTime(9, 0));
        EXPECT_EQ(addDays(before, 1), QDateTime(day, QTime(9, 0)));
        EXPECT_EQ(addDays(before, 2), QDateTime(day.addDays(1), QTime(9, 0)));
        EXPECT_EQ(subDays(QDateTime(day.addDays(1), QTime(9, 0)), 2), before);
        EXPECT_EQ(addWeeks(before, 1), QDateTime(day.addDays(6), QTime(9, 0)));
        EXPECT_EQ(startOfDay(QDateTime(day, QTime(12, 0))).date(), day);
        EXPECT_EQ(endOfDayDt(QDateTime(day, QTime(1, 0))), QDateTime(day, QTime(23, 59, 59, 999)));
        // From 09:00 to 08:00 two dates later is less than 48 hours on an ordinary day, yet the
        // result is 2 because only the dates count.
        EXPECT_EQ(daysBetween(before, QDateTime(day.addDays(1), QTime(8, 0))), 2);
        // Every clock time of the day resolves to a valid moment on that day, gaps included.
        for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
            // The hour stays 0 and the minutes run up to 1410, so this also relies on the carry
            // from minutes to hours: 150 means 02:30.
            const QDateTime value = fromLocalFields(day.year(), day.month(), day.day(), 0, minutes);
            ASSERT_TRUE(value.isValid());
            EXPECT_EQ(value.date(), day);
            // A time inside the gap may move forward by up to an hour, never back. In Berlin 02:30
            // on 31 March 2024 does not exist; shown as 03:30 it is minute 210, the upper bound
            // for 150.
            const int shownMinutes = value.time().msecsSinceStartOfDay() / 60000;
            EXPECT_GE(shownMinutes, minutes);
            EXPECT_LE(shownMinutes, minutes + 60);
        }
    }
}

// A clock time that comes twice, as the clocks go back, is its first moment whatever was converted
// just before (the C library's own search starts from its last answer).
TEST_F(DateTimeExtTest, AClockTimeThatComesTwiceIsItsFirstMoment)
{
    // Counts the clock times found twice. An hour repeated in 15-minute steps gives four of them,
    // for example 02:00, 02:15, 02:30 and 02:45 in Berlin on 27 October 2024.
    int repeated = 0;
    for (const QDate &day : kClockChangeDays) {
        for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
            const QTime time = QTime(0, 0).addSecs(minutes * 60);
            // Reading the fields as UTC gives a zone-free base: subtracting a zone's offset from
            // it yields the moment at which that zone shows these fields.
            const qint64 asUtc = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
            // The moments that show this clock time, earliest first.
            QList<qint64> moments;
            // Larger offsets give earlier moments, so counting down fills the list in ascending
            // order and its first entry is the expected answer. For 02:30 in Berlin on 27 October
            // 2024, offset 2 gives 00:30 UTC and offset 1 gives 01:30 UTC.
            for (int hours = 14; hours >= -14; --hours) {
                const qint64 msecs = asUtc - qint64(hours) * 3600 * 1000;
                const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
                // Converting back keeps only the offsets really in force at that moment; the other
                // candidates show a different time.
                if (at.date() == day && at.time() == time)
                    moments.append(msecs);
            }
            // One moment means an ordinary time and none means a time in the gap; neither is
            // ambiguous.
            if (moments.size() < 2)
                continue;
            ++repeated;
            SCOPED_TRACE(QDateTime(day, time).toString(Qt::ISODate).toStdString());
            // Converted just before: the same clock time on the day before, then on the day after.
            for (const int days : { -1, 1 }) {
                // The conversion matters more than the check: it leaves the C library with a last
                // answer from before or after the change, the state that could sway the next
                // conversion.
                EXPECT_TRUE(QDateTime(day.addDays(days), time, Qt::LocalTime).isValid());
                EXPECT_EQ(localDateTime(day, time).toMSecsSinceEpoch(), moments.first()) << days;
            }
        }
    }
    // Each zone with summer time goes back once in the days above, for an hour.
    if (QDateTime(QDate(2024, 1, 15), QTime(12, 0)).offsetFromUtc() !=
        QDateTime(QDate(2024, 7, 15), QTime(12, 0)).offsetFromUtc())
        EXPECT_EQ(repeated, 4);
}

// Unlike the month arithmetic, which cuts back to the month's end, building or setting fields
// carries the excess onwards. Month 0 is the previous December and day 0 the last day of the
// previous month.
TEST_F(DateTimeExtTest, FieldsOutOfRangeCarry)
{
    EXPECT_EQ(fromLocalFields(2024, 13, 1), local(2025, 1, 1));
    EXPECT_EQ(fromLocalFields(2024, 0, 15), local(2023, 12, 15));
    EXPECT_EQ(fromLocalFields(2024, 3, 0), local(2024, 2, 29));
    EXPECT_EQ(fromLocalFields(2024, 1, 32), local(2024, 2, 1));
    EXPECT_EQ(fromLocalFields(2024, 1, 1, 0, -1), local(2023, 12, 31, 23, 59));
    // February 2024 has 29 days, so day 31 runs over by two and lands on 2 March.
    EXPECT_EQ(setDay(local(2024, 2, 10, 7, 0), 31), local(2024, 3, 2, 7, 0));
    // 2023 has no 29 February, so the date moves to 1 March; adding -12 calendar months would give
    // 28 February.
    EXPECT_EQ(setYear(local(2024, 2, 29, 7, 0), 2023), local(2023, 3, 1, 7, 0));
    EXPECT_EQ(subMinutes(local(2024, 1, 1, 0, 10), 20), local(2023, 12, 31, 23, 50));
    EXPECT_EQ(lastDayOfMonth(local(2023, 2, 3, 4, 5)), local(2023, 2, 28, 4, 5));
    EXPECT_EQ(daysInMonth(local(2024, 2, 1)), 29);
    // Seconds that are not passed become zero; the original 9 is not kept.
    EXPECT_EQ(cloneWithTime(local(2024, 5, 6, 7, 8, 9), 10, 11), local(2024, 5, 6, 10, 11));
    EXPECT_EQ(cloneWithTimeFrom(local(2024, 5, 6), local(2020, 1, 1, 13, 14, 15)),
              local(2024, 5, 6, 13, 14, 15));
}

// Results are positive when the second argument is later. Day, month and year differences compare
// calendar fields, so two minutes across midnight count as 1 day, while the full-day count needs
// 24 hours' worth and stays 0.
TEST_F(DateTimeExtTest, DifferencesAreToMinusFrom)
{
    EXPECT_EQ(daysBetween(local(2024, 1, 31, 23, 59), local(2024, 2, 1, 0, 1)), 1);
    EXPECT_EQ(fullDaysBetween(local(2024, 1, 31, 23, 59), local(2024, 2, 1, 0, 1)), 0);
    EXPECT_EQ(daysBetween(local(2024, 2, 1), local(2024, 1, 31)), -1);
    EXPECT_EQ(monthsBetween(local(2024, 1, 31), local(2024, 2, 1)), 1);
    // Only year and month enter: November 2023 is three months before February 2024, whatever the
    // days are.
    EXPECT_EQ(monthsBetween(local(2024, 2, 1), local(2023, 11, 30)), -3);
    EXPECT_EQ(yearsBetween(local(2023, 12, 31), local(2024, 1, 1)), 1);
    EXPECT_EQ(secondsBetween(local(2024, 1, 1, 0, 0, 0), local(2024, 1, 1, 0, 1, 30)), 90);
}

// The weekday index runs from 0 for Monday to 6 for Sunday. Both ends of the week keep the time of
// day of the input, here 10:00, and are not moved to midnight or the last millisecond.
TEST_F(DateTimeExtTest, WeekRangeFollowsTheFirstWeekday)
{
    const QDateTime monday = local(2024, 3, 4, 10, 0);
    const QDateTime wednesday = local(2024, 3, 6, 10, 0);
    const QDateTime sunday = local(2024, 3, 10, 10, 0);
    EXPECT_EQ(startOfWeekDt(monday, 0), monday);
    EXPECT_EQ(endOfWeekDt(monday, 0), sunday);
    EXPECT_EQ(startOfWeekDt(sunday, 0), monday);
    EXPECT_EQ(endOfWeekDt(sunday, 0), sunday);
    EXPECT_EQ(startOfWeekDt(wednesday, 0), monday);
    EXPECT_EQ(startOfWeekDt(sunday, 6), sunday);
    EXPECT_EQ(endOfWeekDt(sunday, 6), local(2024, 3, 16, 10, 0));
    // With Sunday first, Wednesday (index 2) lies (2 - 6 + 7) % 7 = 3 days into its week, so the
    // start is 3 March.
    EXPECT_EQ(startOfWeekDt(wednesday, 6), local(2024, 3, 3, 10, 0));
    EXPECT_EQ(endOfWeekDt(wednesday, 6), local(2024, 3, 9, 10, 0));
}

TEST_F(DateTimeExtTest, DayTestsUseCalendarDays)
{
    Clock::setFixed(local(2024, 6, 15, 12, 0));
    EXPECT_TRUE(isToday(local(2024, 6, 15, 0, 0)));
    EXPECT_TRUE(isTomorrow(local(2024, 6, 16, 23, 59)));
    EXPECT_TRUE(isYesterday(local(2024, 6, 14, 0, 0)));
    EXPECT_FALSE(isTomorrow(local(2024, 6, 17, 0, 0)));
    EXPECT_TRUE(isPast(local(2024, 6, 15, 11, 59)));
    // The comparison is strict: the present moment itself is not past.
    EXPECT_FALSE(isPast(local(2024, 6, 15, 12, 0)));

    // Late on a day with a clock change, tomorrow is still the next calendar day.
    for (const QDate &day : kClockChangeDays) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        Clock::setFixed(QDateTime(day, QTime(23, 30)));
        EXPECT_TRUE(isTomorrow(QDateTime(day.addDays(1), QTime(12, 0))));
        // Half past midnight is the sensitive time after a 23-hour day. In Berlin, 24 hours before
        // 00:30 on 1 April 2024 is 23:30 on 30 March, which would skip 31 March altogether.
        Clock::setFixed(QDateTime(day.addDays(1), QTime(0, 30)));
        EXPECT_TRUE(isYesterday(QDateTime(day, QTime(12, 0))));
    }
}

TEST_F(DateTimeExtTest, EqualityHelpers)
{
    EXPECT_TRUE(equalMonthsAndDays(local(2020, 3, 5), local(2024, 3, 5, 9, 0)));
    EXPECT_FALSE(equalYearsAndMonths(local(2020, 3, 5), local(2024, 3, 5)));
    EXPECT_TRUE(isSameDate(local(2024, 3, 5, 0, 0), local(2024, 3, 5, 23, 59)));
    const QDateTime moment = local(2024, 3, 5, 9, 0);
    EXPECT_TRUE(isIdentical(moment, moment));
    // Both values are the same moment and equal under ==, but one is local and the other UTC, and
    // the helper tells them apart.
    EXPECT_FALSE(isIdentical(moment, moment.toUTC()));
}

TEST_F(DateTimeExtTest, IntegerEncodings)
{
    // Instants keep the moment.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(1700000000).addMSecs(999);
    EXPECT_EQ(secondsSinceEpoch(moment), 1700000000);
    EXPECT_EQ(fromSecondsSinceEpoch(1700000000).toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(fromSecondsSinceEpoch(1700000000).timeSpec(), Qt::LocalTime);
    EXPECT_EQ(fromSecondsSinceEpoch(1700000000, true).timeSpec(), Qt::UTC);
    // Fractions are cut towards zero, also before 1970: -1.5 seconds becomes -1, where rounding
    // down would give -2.
    EXPECT_EQ(secondsSinceEpoch(QDateTime::fromMSecsSinceEpoch(-1500)), -1);

    // Wall-clock values keep their fields, whatever the zone.
    EXPECT_EQ(secondsSinceEpochUtc(local(2024, 3, 5)), 1709596800);
    EXPECT_EQ(fromUtcTimestampToLocal(1709596800), local(2024, 3, 5));
    EXPECT_EQ(fromUtcTimestampToLocal(std::optional<qint64>()), std::nullopt);
    for (const QDate &day : kClockChangeDays) {
        const QDateTime value(day, QTime(12, 34, 56));
        // The wall-clock fields are encoded as if they were UTC, so no offset takes part and the
        // round trip survives a clock change.
        EXPECT_EQ(fromUtcTimestampToLocal(secondsSinceEpochUtc(value)), value);
    }
}

TEST_F(DateTimeExtTest, IsoText)
{
    EXPECT_EQ(DateTimeStringFormatter::toIsoString(local(2024, 3, 5, 7, 8, 9).addMSecs(123)),
              QStringLiteral("2024-03-05T07:08:09"));
    // The flag adds the Z without converting: 07:08:09 local is written as 07:08:09Z in any zone.
    EXPECT_EQ(DateTimeStringFormatter::toIsoString(local(2024, 3, 5, 7, 8, 9), true),
              QStringLiteral("2024-03-05T07:08:09Z"));
    // A UTC value gets its Z without the flag, and the year is padded to four digits.
    EXPECT_EQ(DateTimeStringFormatter::toIsoString(QDateTime(QDate(5, 1, 2), QTime(0, 0), Qt::UTC)),
              QStringLiteral("0005-01-02T00:00:00Z"));

    struct Case
    {
        const char *text;
        std::optional<QDateTime> expected;
    };
    // Text with a Z or an offset comes back in UTC, so 07:08:09 at -0130 is 08:38:09; text without
    // either is local. Fractions are cut to milliseconds, and impossible dates or trailing
    // characters give no value.
    const std::vector<Case> cases = {
        { "2024-03-05T07:08:09Z", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC) },
        { "2024-03-05T07:08:09.123456Z", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 123), Qt::UTC) },
        { "2024-03-05T07:08:09+02:00", QDateTime(QDate(2024, 3, 5), QTime(5, 8, 9), Qt::UTC) },
        { "2024-03-05T07:08:09-0130", QDateTime(QDate(2024, 3, 5), QTime(8, 38, 9), Qt::UTC) },
        { "2024-03-05T07:08:09", local(2024, 3, 5, 7, 8, 9) },
        { "2024-03-05 07:08", local(2024, 3, 5, 7, 8) },
        { "2024-03-05", local(2024, 3, 5) },
        { "", std::nullopt },
        { "yesterday", std::nullopt },
        { "2024-13-05T00:00:00Z", std::nullopt },
        { "2024-02-30", std::nullopt },
        { "2024-03-05T25:00:00", std::nullopt },
        { "2024-03-05T07:08:09Zjunk", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> parsed =
            DateTimeStringFormatter::fromIso8601(QString::fromLatin1(c.text));
        // Has to be an assertion that ends the test: the dereferences below need both optionals to
        // hold a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
            // Equality of QDateTime compares moments only, so a result in the wrong time spec
            // could pass without this check.
            EXPECT_EQ(parsed->timeSpec(), c.expected->timeSpec());
        }
    }
    // What is written reads back.
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1700000000);
    // The moment has whole seconds because writing drops fractions. The parsed value is UTC and
    // the original local, which equality by moment allows.
    EXPECT_EQ(DateTimeStringFormatter::fromIso8601(DateTimeStringFormatter::toIsoString(instant.toUTC())),
              instant);
}

TEST_F(DateTimeExtTest, PatternsAndDayText)
{
    // The locale is global state, so it is set before each formatting call whose month or weekday
    // names depend on it.
    Localization::setLocale(QStringLiteral("de"));
    EXPECT_EQ(DateTimeStringFormatter::toFormattedString(local(2024, 3, 5, 7, 8),
                                                         QStringLiteral("d. MMMM yyyy HH:mm")),
              QString::fromUtf8("5. März 2024 07:08"));
    Localization::setLocale(QStringLiteral("en"));
    EXPECT_EQ(
        DateTimeStringFormatter::toFormattedString(local(2024, 3, 5, 19, 8), QStringLiteral("EEEE h:mm a")),
        QStringLiteral("Tuesday 7:08 PM"));
    EXPECT_EQ(DateTimeStringFormatter::toDateString(local(2024, 3, 5, 14, 30)), QStringLiteral("05032024"));
}
