#pragma once

#include <QtCore/QDateTime>

#include <optional>

// Date operations on local date-times held to the second.
//
// Calendar arithmetic works on local calendar fields (year, month, day, clock time), never on
// 24-hour periods, so it stays right across daylight-saving changes. A value built from fields
// whose clock time does not exist on that day (a spring-forward gap) moves forward by the gap.
//
// Two integer encodings exist, both as seconds since the Unix epoch:
//  - instants (creation and change dates, timings, checklist occurrence days):
//    `secondsSinceEpoch` / `fromSecondsSinceEpoch`;
//  - wall-clock values (start, end, completion and repetition-end dates, event dates, reminder
//    times): `secondsSinceEpochUtc` / `fromUtcTimestampToLocal`. The local fields are encoded as if
//    they were UTC, so a value keeps its calendar date and clock time when the time zone changes.
namespace DateTimeExt {

// Builds a local value from fields, carrying out-of-range fields into the next larger one (month 13
// is January of the next year, day 0 the last day of the previous month, minute -1 the last minute
// of the previous hour).
QDateTime fromLocalFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                          int msec = 0);
// A local value of `date` at `time`.
QDateTime localDateTime(const QDate &date, const QTime &time);

QDateTime startOfDay(const QDateTime &value);
// 23:59:59.999 of the value's calendar day.
QDateTime endOfDayDt(const QDateTime &value);
// The value's calendar day at the given time; an absent millisecond keeps the value's own.
QDateTime setHour(const QDateTime &value, int hour, int minute = 0, int second = 0,
                  std::optional<int> msec = std::nullopt);
// The day of the month replaced (normalised when out of range).
QDateTime setDay(const QDateTime &value, int day);
// The year replaced (29 February of a common year becomes 1 March).
QDateTime setYear(const QDateTime &value, int year);
// The value's calendar day at hour:minute:00.
QDateTime cloneWithTime(const QDateTime &value, int hour, int minute);
// The value's calendar day at the other value's hour, minute and second.
QDateTime cloneWithTimeFrom(const QDateTime &value, const QDateTime &other);

// The calendar the stored and wire dates can carry: years 1 to 9999. Arithmetic that would leave it
// gives the invalid value instead of wrapping.
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
bool inCalendarRange(const QDate &date);
// `date` moved by `months` calendar months onto `day` (clamped to the month's length), or an
// invalid date outside the calendar.
QDate monthDay(const QDate &date, qint64 months, int day);

// The same clock time `days` calendar days later (earlier for negative `days`).
QDateTime addDays(const QDateTime &value, qint64 days);
QDateTime subDays(const QDateTime &value, qint64 days);
QDateTime addWeeks(const QDateTime &value, qint64 weeks);
// Local fields with the minute reduced by `minutes`.
QDateTime subMinutes(const QDateTime &value, qint64 minutes);
// Calendar months with the month-end rule: the day is the smaller of the value's day and the length
// of the month reached (31 January + 1 = 28/29 February); the clock time stays.
QDateTime addCalendarMonths(const QDateTime &value, qint64 months);
int daysInMonth(const QDateTime &value);
// The last day of the value's month, clock time kept.
QDateTime lastDayOfMonth(const QDateTime &value);

// Differences, always `to` minus `from`.
// Calendar days between the two dates (31 January -> 1 February is 1, whatever the times).
qint64 daysBetween(const QDateTime &from, const QDateTime &to);
// Months between the two months, days ignored (31 January -> 1 February is 1).
int monthsBetween(const QDateTime &from, const QDateTime &to);
// Years between the two years (31 December -> 1 January is 1).
int yearsBetween(const QDateTime &from, const QDateTime &to);
// Whole 24-hour spans, truncated toward zero.
qint64 fullDaysBetween(const QDateTime &from, const QDateTime &to);
// Whole seconds, truncated toward zero.
qint64 secondsBetween(const QDateTime &from, const QDateTime &to);

// Weekday 1 = Monday to 7 = Sunday.
int weekday(const QDateTime &value);

bool isSameDate(const QDateTime &a, const QDateTime &b);
// Day tests against the clock's local calendar day.
bool isToday(const QDateTime &value);
bool isTomorrow(const QDateTime &value);
bool isYesterday(const QDateTime &value);
// Before the clock's now.
bool isPast(const QDateTime &value);

bool equalYears(const QDateTime &a, const QDateTime &b);
bool equalMonths(const QDateTime &a, const QDateTime &b);
bool equalDays(const QDateTime &a, const QDateTime &b);
bool equalYearsAndMonths(const QDateTime &a, const QDateTime &b);
bool equalMonthsAndDays(const QDateTime &a, const QDateTime &b);
// Same instant and the same kind of time (UTC or local).
bool isIdentical(const QDateTime &a, const QDateTime &b);

// The week containing the value, for a first weekday 0 = Monday to 6 = Sunday; the clock time is
// kept. The caller passes the device's first weekday (DeviceSettings::firstWeekday).
QDateTime startOfWeekDt(const QDateTime &value, int firstWeekday);
QDateTime endOfWeekDt(const QDateTime &value, int firstWeekday);

// Instant encoding.
qint64 secondsSinceEpoch(const QDateTime &value);
QDateTime fromSecondsSinceEpoch(qint64 seconds, bool isUtc = false);

// Wall-clock encoding.
qint64 secondsSinceEpochUtc(const QDateTime &value);
std::optional<QDateTime> fromUtcTimestampToLocal(std::optional<qint64> seconds);
QDateTime fromUtcTimestampToLocal(qint64 seconds);

// The clock's now truncated to whole seconds.
QDateTime nowWithoutMilliseconds();
// The value moved by a number of seconds.
QDateTime corrected(const QDateTime &value, qint64 seconds);

} // namespace DateTimeExt
