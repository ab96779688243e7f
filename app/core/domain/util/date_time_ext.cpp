#include "core/domain/util/date_time_ext.h"

#include "core/common/clock.h"

#include <algorithm>

namespace DateTimeExt {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

// `date` plus a time of day given in milliseconds that may lie outside one day.
QDateTime fromDateAndMsecs(const QDate &date, qint64 msecs)
{
    return localDateTime(date.addDays(floorDiv(msecs, kMsecsPerDay)),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(floorMod(msecs, kMsecsPerDay))));
}

qint64 msecsOfDay(const QTime &time)
{
    return time.msecsSinceStartOfDay();
}

} // namespace

QDateTime localDateTime(const QDate &date, const QTime &time)
{
    // The clock time read with the offset in force a day before. A clock time that comes twice,
    // as the clocks go back, is its first moment: the C library's own search answers it by what
    // it converted last, so the same stored time would read as either moment.
    const qint64 fieldsAsUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const int offsetBefore =
        QDateTime::fromMSecsSinceEpoch(fieldsAsUtc - kMsecsPerDay, Qt::LocalTime).offsetFromUtc();
    const QDateTime first =
        QDateTime::fromMSecsSinceEpoch(fieldsAsUtc - qint64(offsetBefore) * 1000, Qt::LocalTime);
    if (date.isValid() && time.isValid() && first.date() == date && first.time() == time)
        return first;
    QDateTime value(date, time, Qt::LocalTime);
    if (value.isValid())
        return value;
    // The clock time falls into a spring-forward gap: moved forward by the gap, with the offset
    // that was in force before it.
    return first;
}

QDateTime fromLocalFields(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const qint64 months = qint64(year) * 12 + (month - 1);
    const QDate firstOfMonth(static_cast<int>(floorDiv(months, 12)),
                             static_cast<int>(floorMod(months, 12)) + 1, 1);
    const qint64 msecs = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return fromDateAndMsecs(firstOfMonth.addDays(day - 1), msecs);
}

QDateTime startOfDay(const QDateTime &value)
{
    return value.date().startOfDay(Qt::LocalTime);
}

QDateTime endOfDayDt(const QDateTime &value)
{
    return localDateTime(value.date(), QTime(23, 59, 59, 999));
}

QDateTime setHour(const QDateTime &value, int hour, int minute, int second, std::optional<int> msec)
{
    const QDate date = value.date();
    return fromLocalFields(date.year(), date.month(), date.day(), hour, minute, second,
                           msec.value_or(value.time().msec()));
}

QDateTime setDay(const QDateTime &value, int day)
{
    const QTime time = value.time();
    return fromLocalFields(value.date().year(), value.date().month(), day, time.hour(), time.minute(),
                           time.second(), time.msec());
}

QDateTime setYear(const QDateTime &value, int year)
{
    const QTime time = value.time();
    return fromLocalFields(year, value.date().month(), value.date().day(), time.hour(), time.minute(),
                           time.second(), time.msec());
}

QDateTime cloneWithTime(const QDateTime &value, int hour, int minute)
{
    return setHour(value, hour, minute, 0, 0);
}

QDateTime cloneWithTimeFrom(const QDateTime &value, const QDateTime &other)
{
    return setHour(value, other.time().hour(), other.time().minute(), other.time().second(), 0);
}

bool inCalendarRange(const QDate &date)
{
    return date.isValid() && date.year() >= kMinYear && date.year() <= kMaxYear;
}

QDate monthDay(const QDate &date, qint64 months, int day)
{
    qint64 index = 0;
    if (!date.isValid() ||
        __builtin_add_overflow(qint64(date.year()) * 12 + (date.month() - 1), months, &index))
        return {};
    const qint64 year = floorDiv(index, 12);
    if (year < kMinYear || year > kMaxYear)
        return {};
    const QDate first(static_cast<int>(year), static_cast<int>(floorMod(index, 12)) + 1, 1);
    return QDate(first.year(), first.month(), std::clamp(day, 1, first.daysInMonth()));
}

QDateTime addDays(const QDateTime &value, qint64 days)
{
    // Beyond the calendar's span in days the result cannot be in range (and the Julian day would
    // overflow).
    constexpr qint64 kCalendarDays = qint64(kMaxYear - kMinYear + 1) * 366;
    if (days > kCalendarDays || days < -kCalendarDays)
        return {};
    const QDate date = value.date().addDays(days);
    if (!inCalendarRange(date))
        return {};
    return localDateTime(date, value.time());
}

QDateTime subDays(const QDateTime &value, qint64 days)
{
    return addDays(value, -days);
}

QDateTime addWeeks(const QDateTime &value, qint64 weeks)
{
    return addDays(value, 7 * weeks);
}

QDateTime subMinutes(const QDateTime &value, qint64 minutes)
{
    return fromDateAndMsecs(value.date(), msecsOfDay(value.time()) - minutes * 60000);
}

QDateTime addCalendarMonths(const QDateTime &value, qint64 months)
{
    const QDate date = monthDay(value.date(), months, value.date().day());
    if (!date.isValid())
        return {};
    return localDateTime(date, value.time());
}

int daysInMonth(const QDateTime &value)
{
    return value.date().daysInMonth();
}

QDateTime lastDayOfMonth(const QDateTime &value)
{
    const QDate date = value.date();
    return localDateTime(QDate(date.year(), date.month(), date.daysInMonth()), value.time());
}

qint64 daysBetween(const QDateTime &from, const QDateTime &to)
{
    return from.date().daysTo(to.date());
}

int monthsBetween(const QDateTime &from, const QDateTime &to)
{
    return (to.date().year() - from.date().year()) * 12 + to.date().month() - from.date().month();
}

int yearsBetween(const QDateTime &from, const QDateTime &to)
{
    return to.date().year() - from.date().year();
}

qint64 fullDaysBetween(const QDateTime &from, const QDateTime &to)
{
    return (to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch()) / kMsecsPerDay;
}

qint64 secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return (to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch()) / 1000;
}

int weekday(const QDateTime &value)
{
    return value.date().dayOfWeek();
}

bool isSameDate(const QDateTime &a, const QDateTime &b)
{
    return a.date() == b.date();
}

bool isToday(const QDateTime &value)
{
    return value.date() == Clock::today();
}

bool isTomorrow(const QDateTime &value)
{
    return value.date() == Clock::today().addDays(1);
}

bool isYesterday(const QDateTime &value)
{
    return value.date() == Clock::today().addDays(-1);
}

bool isPast(const QDateTime &value)
{
    return value < Clock::now();
}

bool equalYears(const QDateTime &a, const QDateTime &b)
{
    return a.date().year() == b.date().year();
}

bool equalMonths(const QDateTime &a, const QDateTime &b)
{
    return a.date().month() == b.date().month();
}

bool equalDays(const QDateTime &a, const QDateTime &b)
{
    return a.date().day() == b.date().day();
}

bool equalYearsAndMonths(const QDateTime &a, const QDateTime &b)
{
    return equalYears(a, b) && equalMonths(a, b);
}

bool equalMonthsAndDays(const QDateTime &a, const QDateTime &b)
{
    return equalMonths(a, b) && equalDays(a, b);
}

bool isIdentical(const QDateTime &a, const QDateTime &b)
{
    return a == b && (a.timeSpec() == Qt::UTC) == (b.timeSpec() == Qt::UTC);
}

QDateTime startOfWeekDt(const QDateTime &value, int firstWeekday)
{
    const int first = firstWeekday + 1;
    return subDays(value, (weekday(value) - first + 7) % 7);
}

QDateTime endOfWeekDt(const QDateTime &value, int firstWeekday)
{
    const int first = firstWeekday + 1;
    const int last = first == 1 ? 7 : first - 1;
    return addDays(value, (last - weekday(value) + 7) % 7);
}

qint64 secondsSinceEpoch(const QDateTime &value)
{
    return value.toMSecsSinceEpoch() / 1000;
}

QDateTime fromSecondsSinceEpoch(qint64 seconds, bool isUtc)
{
    return QDateTime::fromSecsSinceEpoch(seconds, isUtc ? Qt::UTC : Qt::LocalTime);
}

qint64 secondsSinceEpochUtc(const QDateTime &value)
{
    const QTime time = value.time();
    return QDateTime(value.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC)
        .toSecsSinceEpoch();
}

QDateTime fromUtcTimestampToLocal(qint64 seconds)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return localDateTime(utc.date(), utc.time());
}

std::optional<QDateTime> fromUtcTimestampToLocal(std::optional<qint64> seconds)
{
    if (!seconds)
        return std::nullopt;
    return fromUtcTimestampToLocal(*seconds);
}

QDateTime nowWithoutMilliseconds()
{
    return fromSecondsSinceEpoch(secondsSinceEpoch(Clock::now()));
}

QDateTime corrected(const QDateTime &value, qint64 seconds)
{
    return value.addSecs(seconds);
}

} // namespace DateTimeExt
