#include "core/domain/util/repetition_helper.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QSet>

#include <algorithm>

using namespace DateTimeExt;

namespace {

// Integer division rounding toward negative infinity, and the remainder in 0 to b - 1.
qint64 floorQuotient(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 floorRemainder(qint64 a, qint64 b)
{
    return a - floorQuotient(a, b) * b;
}

int periodOf(const Repetition &rule)
{
    return std::max(1, rule.period());
}

// The weekdays of a weekday rule, ascending and without duplicates; a rule that lists none falls on
// the weekday of `endDate` (the day its editor would have listed).
QList<int> weekdaysOf(const Repetition &rule, const QDateTime &endDate)
{
    QList<int> days;
    for (int day : rule.daysOfWeek()) {
        if (day >= 1 && day <= 7 && !days.contains(day))
            days.append(day);
    }
    std::sort(days.begin(), days.end());
    if (days.isEmpty())
        days.append(weekday(endDate));
    return days;
}

// The last years a date-time holds, kept clear of its very end so that a local day start in any
// zone is still valid.
constexpr qint64 kFarYear = qint64(QDateTime::YearRange::Last) - 1;

// `date` moved by `days` days or by `months` months onto `day` (clamped to the month's length) with
// no calendar bound but that of the date-time; invalid beyond it.
QDate farDay(const QDate &date, qint64 days)
{
    constexpr qint64 kFarDays = (kFarYear - kMinYear) * 366;
    if (!date.isValid() || days > kFarDays || days < -kFarDays)
        return {};
    const QDate moved = date.addDays(days);
    return moved.isValid() && moved.year() >= kMinYear && moved.year() <= kFarYear ? moved : QDate();
}

QDate farMonthDay(const QDate &date, qint64 months, int day)
{
    qint64 index = 0;
    if (!date.isValid() ||
        __builtin_add_overflow(qint64(date.year()) * 12 + (date.month() - 1), months, &index))
        return {};
    const qint64 year = floorQuotient(index, 12);
    if (year < kMinYear || year > kFarYear)
        return {};
    const QDate first(static_cast<int>(year), static_cast<int>(floorRemainder(index, 12)) + 1, 1);
    return QDate(first.year(), first.month(), std::clamp(day, 1, first.daysInMonth()));
}

bool beforeDay(const QDateTime &value, const QDateTime &other)
{
    return value.date() < other.date();
}

// `value < other`, decided by the calendar day where the days differ: comparing two local
// date-times of different daylight-saving status converts both.
bool earlier(const QDateTime &value, const QDateTime &other)
{
    if (value.isValid() && other.isValid() && value.date() != other.date())
        return value.date() < other.date();
    return value < other;
}

// The dates of a recurring task the engine works with.
struct Series
{
    Repetition rule;
    QDateTime start;
    QDateTime end;
    // The dates of the first occurrence.
    QDateTime anchorStart;
    QDateTime anchorEnd;
};

Series seriesOf(const QVTask &task)
{
    if (!task.repetition || !task.startDate || !task.endDate)
        throw UnsupportedOperationException(QStringLiteral("This method supports only recurring tasks"));
    // Tasks read from storage carry their anchor dates; one built in memory has not been moved yet.
    return { *task.repetition, *task.startDate, *task.endDate,
             task.originalStartDate.value_or(*task.startDate), task.originalEndDate.value_or(*task.endDate) };
}

// Rules that count in whole units from the anchor (every type but the weekday rule): the unit
// (days or months) and the units between two occurrences.
struct Units
{
    bool months = false;
    qint64 perOccurrence = 1;
};

Units unitsOf(const Repetition &rule)
{
    const qint64 p = periodOf(rule);
    switch (rule.type()) {
    case RepetitionType::daily:
        return { false, p };
    case RepetitionType::weekly:
        return { false, 7 * p };
    case RepetitionType::monthly:
    case RepetitionType::lastDayOfMonth:
        return { true, p };
    case RepetitionType::yearly:
        return { true, 12 * p };
    case RepetitionType::byDaysOfWeek:
        break;
    }
    return {};
}

// The day of occurrence `k` (0 is the anchor), computed from the anchor's calendar fields and
// clamped once; an invalid date when it lies outside the calendar.
QDate occurrenceDay(const Series &series, qint64 k)
{
    const QDate anchor = series.anchorEnd.date();
    if (k == 0)
        return anchor;
    const Units units = unitsOf(series.rule);
    qint64 offset = 0;
    if (__builtin_mul_overflow(k, units.perOccurrence, &offset))
        return {};
    if (!units.months) {
        // Beyond the calendar's span in days the result cannot be in range (and the Julian day
        // would overflow).
        constexpr qint64 kCalendarDays = qint64(kMaxYear - kMinYear + 1) * 366;
        if (offset > kCalendarDays || offset < -kCalendarDays)
            return {};
        const QDate day = anchor.addDays(offset);
        return inCalendarRange(day) ? day : QDate();
    }
    const int day = series.rule.type() == RepetitionType::lastDayOfMonth ? 31 : anchor.day();
    return monthDay(anchor, offset, day);
}

// The index of the occurrence in the unit (day or month) of `date`, or of the last one before it.
qint64 occurrenceIndex(const Series &series, const QDate &date)
{
    const Units units = unitsOf(series.rule);
    const QDate anchor = series.anchorEnd.date();
    const qint64 span = units.months
        ? (qint64(date.year()) - anchor.year()) * 12 + date.month() - anchor.month()
        : anchor.daysTo(date);
    return floorQuotient(span, units.perOccurrence);
}

// An occurrence on `day` in the form the caller works in: a caller that walks day starts gets day
// starts, any other gets the clock time of the anchor (never that of a previous occurrence, which a
// skipped hour may have moved).
QDateTime occurrenceOn(const QDate &day, const QDateTime &from, const Series &series)
{
    if (!inCalendarRange(day))
        return {};
    if (from == startOfDay(from))
        return day.startOfDay(Qt::LocalTime);
    return localDateTime(day, series.anchorEnd.time());
}

// The day of the first occurrence after (`direction` 1) or before (-1) the day `from`; invalid
// beyond the calendar. Pure calendar arithmetic: no local-time conversion.
QDate stepDay(const QDate &from, const Series &series, int direction)
{
    if (series.rule.type() == RepetitionType::byDaysOfWeek) {
        const QList<int> days = weekdaysOf(series.rule, series.anchorEnd);
        for (int offset = 1; offset <= 7; ++offset) {
            const QDate day = from.addDays(direction * offset);
            if (days.contains(day.dayOfWeek()))
                return inCalendarRange(day) ? day : QDate();
        }
        Q_UNREACHABLE();
    }
    // The occurrence of the unit of `from` and its neighbours hold the answer.
    const qint64 k = occurrenceIndex(series, from);
    if (direction > 0) {
        for (qint64 i = k - 1; i <= k + 2; ++i) {
            const QDate day = occurrenceDay(series, i);
            if (day.isValid() && day > from)
                return day;
            if (!day.isValid() && i > k)
                return {};
        }
    } else {
        for (qint64 i = k + 1; i >= k - 2; --i) {
            const QDate day = occurrenceDay(series, i);
            if (day.isValid() && day < from)
                return day;
        }
    }
    return {};
}

QDateTime step(const QDateTime &date, const Series &series, int direction)
{
    const QDate day = stepDay(date.date(), series, direction);
    return day.isValid() ? occurrenceOn(day, date, series) : QDateTime();
}

// A date of the series' walk (or, for weekday rules, a whole number of weeks after its anchor, from
// which the walk's steps are the same) at least one unit before `from`: a search that starts far after
// the anchor jumps there instead of stepping through every occurrence in between. Invalid when that
// date lies beyond the calendar, where the walk ends without an answer.
QDateTime lastOccurrenceWellBefore(const Series &series, const QDateTime &from)
{
    const QDateTime &anchor = series.anchorEnd;
    if (series.rule.type() == RepetitionType::byDaysOfWeek) {
        const qint64 weeks = floorQuotient(anchor.date().daysTo(from.date()), 7) - 1;
        return weeks < 1 ? anchor : occurrenceOn(anchor.date().addDays(7 * weeks), anchor, series);
    }
    const qint64 k = occurrenceIndex(series, from.date()) - 1;
    if (k < 1)
        return anchor;
    const QDate day = occurrenceDay(series, k);
    if (day.isValid() && day >= from.date())
        return anchor;
    return day.isValid() ? occurrenceOn(day, anchor, series) : QDateTime();
}

// Whether `date` lies inside the start-to-end span shifted by a whole number (0 or more) of
// `months`-month periods.
bool isWithinShiftedSpan(const QDateTime &date, const QDateTime &start, const QDateTime &end, qint64 months)
{
    const QDate d = date.date();
    const QDate s = start.date();
    if (d < s)
        return false;
    const qint64 k = floorQuotient((qint64(d.year()) - s.year()) * 12 + d.month() - s.month(), months);
    for (qint64 i = k; i >= std::max<qint64>(0, k - 2); --i) {
        qint64 offset = 0;
        if (__builtin_mul_overflow(i, months, &offset))
            continue;
        const QDate low = monthDay(s, offset, s.day());
        const QDate high = monthDay(end.date(), offset, end.date().day());
        if (low.isValid() && high.isValid() && low <= d && d <= high)
            return true;
    }
    return false;
}

// The month offset of the first occurrence of a `months`-month rule whose start-to-end span (both
// clamped to the length of their months, as the occurrences are) holds the day `d`, or none when no
// occurrence in the calendar holds it.
std::optional<qint64> coveringOccurrence(const QDate &d, const QDate &start, const QDate &end, qint64 months)
{
    if (d < start)
        return std::nullopt;
    // Occurrence k starts in month k * months after the start's month at the latest, and spans the
    // months from start to end, so only the few indexes below the one of `d`'s month can hold it.
    const qint64 spanMonths = (qint64(end.year()) - start.year()) * 12 + end.month() - start.month();
    const qint64 last =
        floorQuotient((qint64(d.year()) - start.year()) * 12 + d.month() - start.month(), months);
    const qint64 first =
        std::max<qint64>(0, last - floorQuotient(std::max<qint64>(0, spanMonths), months) - 1);
    for (qint64 k = first; k <= last; ++k) {
        qint64 offset = 0;
        if (__builtin_mul_overflow(k, months, &offset))
            return std::nullopt;
        const QDate low = monthDay(start, offset, start.day());
        const QDate high = monthDay(end, offset, end.day());
        if (low.isValid() && high.isValid() && low <= d && d <= high)
            return offset;
    }
    return std::nullopt;
}

bool onOrAfterMonthDay(const QDate &date, const QDate &other)
{
    return date.month() > other.month() || (date.month() == other.month() && date.day() >= other.day());
}

bool determineByDays(const QDateTime &date, const QDateTime &end, qint64 stepDays)
{
    const qint64 n = daysBetween(end, date);
    return n >= 0 && n % stepDays == 0;
}

// The days whose start an event is dated at. An event at midnight is at its day's start; one at
// another time only when that day starts later (a skipped midnight), which takes a conversion.
QSet<QDate> eventDayStarts(const QList<QVEvent> &events)
{
    QSet<QDate> days;
    days.reserve(events.size());
    for (const QVEvent &event : events) {
        const QTime time = event.date.time();
        if (time == QTime(0, 0) ? event.date.isValid() : event.date == startOfDay(event.date))
            days.insert(event.date.date());
    }
    return days;
}

// getFirstRepetitionDate's walk from `date` (an occurrence) over days, for rules whose events lie
// on the occurrence day: `dayStarts` tells the form of the walk's values (day starts, else the
// clock time of `date`), which stays the same along the walk.
QDateTime firstFreeOccurrenceByDays(const QList<QVEvent> &events, const Series &series, const QDateTime &date,
                                    bool dayStarts, const std::optional<QDateTime> &from)
{
    const QSet<QDate> eventDays = eventDayStarts(events);
    const QDate fromDay = from ? from->date() : QDate();
    auto valueOn = [&](const QDate &day) {
        return dayStarts ? day.startOfDay(Qt::LocalTime) : localDateTime(day, series.anchorEnd.time());
    };
    QDate day = date.date();
    for (int i = 0; i < RepetitionHelper::kMaxSteps; ++i) {
        if (!eventDays.contains(day) && (!from || day >= fromDay)) {
            const QDateTime value = i == 0 ? date : valueOn(day);
            if (!value.isValid())
                break;
            if (!from || value >= *from)
                return value;
        }
        day = stepDay(day, series, 1);
        if (!day.isValid())
            break;
    }
    throw RecurrenceLimitException(QStringLiteral("No free occurrence within %1 steps of the recurrence")
                                       .arg(RepetitionHelper::kMaxSteps));
}

} // namespace

QDateTime RepetitionHelper::getNextRepetitionDate(const QDateTime &date, const QVTask &task) const
{
    return step(date, seriesOf(task), 1);
}

QDateTime RepetitionHelper::getPreviousRepetitionDate(const QDateTime &date, const QVTask &task) const
{
    return step(date, seriesOf(task), -1);
}

QDate RepetitionHelper::getNextRepetitionDay(const QDate &day, const QVTask &task) const
{
    return stepDay(day, seriesOf(task), 1);
}

QDate RepetitionHelper::getPreviousRepetitionDay(const QDate &day, const QVTask &task) const
{
    return stepDay(day, seriesOf(task), -1);
}

std::optional<QDateTime> RepetitionHelper::getRepetitionDeadlineDate(const QDateTime &endDate,
                                                                     const Repetition &rule) const
{
    if (rule.repetitions() <= 0)
        return std::nullopt;
    const QDate t = endDate.date();
    // Rules arrive from other devices: the products are taken in 64 bits and checked. The last day
    // of a rule with an end is a date even beyond the calendar the walks use (a yearly rule with
    // 10,000 occurrences ends in the year 12023); only one that no date-time can hold counts as no
    // end.
    qint64 a = 0;
    qint64 units = 0;
    if (__builtin_mul_overflow(qint64(rule.repetitions()) - 1, qint64(periodOf(rule)), &a))
        return std::nullopt;
    QDate last;
    switch (rule.type()) {
    case RepetitionType::daily:
    case RepetitionType::weekly:
        if (!__builtin_mul_overflow(a, rule.type() == RepetitionType::weekly ? 7 : 1, &units))
            last = farDay(t, units);
        break;
    case RepetitionType::monthly:
        last = farMonthDay(t, a, t.day());
        break;
    case RepetitionType::yearly:
        if (!__builtin_mul_overflow(a, qint64(12), &units))
            last = farMonthDay(t, units, t.day());
        break;
    case RepetitionType::lastDayOfMonth:
        last = farMonthDay(t, a, 31);
        break;
    case RepetitionType::byDaysOfWeek: {
        // Weeks are counted: the last listed weekday of the last week.
        const int lastDay = weekdaysOf(rule, endDate).last();
        if (!__builtin_mul_overflow(a, qint64(7), &units))
            last = farDay(t.addDays(lastDay - t.dayOfWeek()), units);
        break;
    }
    }
    if (!last.isValid())
        return std::nullopt;
    const QDateTime dayStart = last.startOfDay(Qt::LocalTime);
    if (!dayStart.isValid())
        return std::nullopt;
    return dayStart;
}

std::optional<QDateTime> RepetitionHelper::getRepetitionDeadlineDateByTask(const QVTask &task) const
{
    const Series series = seriesOf(task);
    return getRepetitionDeadlineDate(series.end, series.rule);
}

int RepetitionHelper::getRepetitionCountBefore(const QDateTime &date, const QDateTime &anchorDate,
                                               const Repetition &rule, bool includeLastRepetition) const
{
    const QDateTime d = startOfDay(date);
    const QDateTime a = startOfDay(anchorDate);
    const int period = periodOf(rule);
    qint64 count = 0;
    if (rule.type() == RepetitionType::byDaysOfWeek) {
        const QList<int> days = weekdaysOf(rule, anchorDate);
        const qint64 n = daysBetween(a, d);
        count = (n / 7) * days.size();
        const int first = weekday(a);
        for (qint64 i = 0; i < floorRemainder(n, 7); ++i) {
            if (days.contains(int((first - 1 + i) % 7) + 1))
                ++count;
        }
    } else {
        qint64 units = 0;
        switch (rule.type()) {
        case RepetitionType::daily:
            units = daysBetween(a, d);
            break;
        case RepetitionType::weekly:
            units = daysBetween(a, d) / 7;
            break;
        case RepetitionType::monthly:
        case RepetitionType::lastDayOfMonth:
            units = monthsBetween(a, d);
            break;
        case RepetitionType::yearly:
            units = yearsBetween(a, d);
            break;
        case RepetitionType::byDaysOfWeek:
            break;
        }
        count = units / period + (floorRemainder(units, period) != 0 ? 1 : 0);
    }
    if (includeLastRepetition)
        ++count;
    return static_cast<int>(count);
}

int RepetitionHelper::getRepetitionCountBeforeDateByTask(const QDateTime &date, const QVTask &task,
                                                         bool includeLastRepetition) const
{
    const Series series = seriesOf(task);
    return getRepetitionCountBefore(date, series.anchorEnd, series.rule, includeLastRepetition);
}

bool RepetitionHelper::isScheduledFor(const QDateTime &date, const QDateTime &endDate, const Repetition &rule,
                                      const QDateTime &startDate) const
{
    const int period = periodOf(rule);
    switch (rule.type()) {
    case RepetitionType::daily:
        return determineByDays(date, endDate, period);
    case RepetitionType::weekly:
        return determineByDays(date, endDate, 7 * qint64(period));
    case RepetitionType::byDaysOfWeek:
        return !beforeDay(date, endDate) && weekdaysOf(rule, endDate).contains(weekday(date));
    case RepetitionType::lastDayOfMonth:
        return !beforeDay(date, endDate) && date.date().day() == daysInMonth(date);
    case RepetitionType::monthly:
        return isWithinShiftedSpan(date, startDate, endDate, period);
    case RepetitionType::yearly:
        return isWithinShiftedSpan(date, startDate, endDate, 12 * qint64(period));
    }
    Q_UNREACHABLE();
    return false;
}

EventCountInfo RepetitionHelper::getEventCountInfo(const QList<QVEvent> &events, const QDateTime &date,
                                                   const QVTask &task) const
{
    const Series series = seriesOf(task);
    const QDateTime dayStart = startOfDay(date);
    EventCountInfo info;
    info.openCount = getRepetitionCountBeforeDateByTask(dayStart, task);
    const QDateTime firstDay = startOfDay(series.start);
    for (const QVEvent &event : events) {
        const bool onOccurrence = !earlier(event.date, firstDay) &&
            isScheduledFor(event.date, series.anchorEnd, series.rule, series.anchorStart);
        if (onOccurrence) {
            ++info.scheduledEventCount;
            if (earlier(event.date, dayStart))
                --info.openCount;
        }
        if (event.type == QVEventType::completed)
            ++info.completedCount;
        else if (event.type == QVEventType::skipped)
            ++info.skippedCount;
    }
    return info;
}

QDateTime RepetitionHelper::getFirstRepetitionDate(const QList<QVEvent> &events, const QVTask &task,
                                                   const std::optional<QDateTime> &from) const
{
    const Series series = seriesOf(task);
    const bool spansDays =
        series.rule.type() == RepetitionType::monthly || series.rule.type() == RepetitionType::yearly;
    QDateTime date = series.anchorEnd;
    if (from && *from > date)
        date = lastOccurrenceWellBefore(series, *from);
    if (!spansDays && date.isValid()) {
        // Walks over every occurrence since the anchor are common (a daily task of years): they go
        // by calendar days, and only the answer becomes a local date-time. That holds while the
        // walk's values keep their form: day starts stay day starts, and a clock time from 03:00
        // to before 23:00 never lands on a day's start nor leaves its day when a daylight-saving
        // gap moves it.
        const QTime time = series.anchorEnd.time();
        const bool dayStarts = date == startOfDay(date);
        if (dayStarts || (time >= QTime(3, 0) && time < QTime(23, 0)))
            return firstFreeOccurrenceByDays(events, series, date, dayStarts, from);
    }
    QSet<qint64> eventDays;
    if (!spansDays)
        for (const QVEvent &event : events)
            eventDays.insert(event.date.toMSecsSinceEpoch());

    auto hasEvent = [&](const QDateTime &occurrence) {
        if (!spansDays)
            return eventDays.contains(startOfDay(occurrence).toMSecsSinceEpoch());
        const QVTask moved = adjustTaskDatesBy(startOfDay(occurrence), task);
        const QDateTime low = startOfDay(*moved.startDate);
        const QDateTime high = startOfDay(*moved.endDate);
        return std::any_of(events.begin(), events.end(),
                           [&](const QVEvent &event) { return low <= event.date && event.date <= high; });
    };

    for (int i = 0; i < kMaxSteps && date.isValid(); ++i) {
        if ((!from || date >= *from) && !hasEvent(date))
            return date;
        date = step(date, series, 1);
        if (!date.isValid())
            break;
    }
    throw RecurrenceLimitException(
        QStringLiteral("No free occurrence within %1 steps of the recurrence").arg(kMaxSteps));
}

QVTask RepetitionHelper::adjustTaskDatesBy(const QDateTime &date, QVTask task) const
{
    const Series series = seriesOf(task);
    const QDateTime &s = series.anchorStart;
    const QDateTime &e = series.anchorEnd;
    const QDate d = date.date();
    QDateTime start;
    QDateTime end;
    switch (series.rule.type()) {
    case RepetitionType::daily:
    case RepetitionType::weekly:
    case RepetitionType::byDaysOfWeek:
    case RepetitionType::lastDayOfMonth:
        start = cloneWithTimeFrom(date, s);
        end = cloneWithTimeFrom(date, e);
        break;
    case RepetitionType::monthly: {
        if (const std::optional<qint64> n =
                coveringOccurrence(d, s.date(), e.date(), periodOf(series.rule))) {
            start = addCalendarMonths(s, *n);
            end = addCalendarMonths(e, *n);
            break;
        }
        const bool inStartMonth = equalYearsAndMonths(date, s) && d.day() >= s.date().day();
        const bool inEndMonth = equalYearsAndMonths(date, e) && d.day() <= e.date().day();
        if (inStartMonth || inEndMonth) {
            start = s;
            end = e;
            break;
        }
        const QDateTime &reference = monthsBetween(s, e) != 0 && d.day() >= s.date().day() ? s : e;
        const int n = monthsBetween(reference, date);
        start = addCalendarMonths(s, n);
        end = addCalendarMonths(e, n);
        break;
    }
    case RepetitionType::yearly: {
        if (const std::optional<qint64> n =
                coveringOccurrence(d, s.date(), e.date(), 12 * qint64(periodOf(series.rule)))) {
            start = addCalendarMonths(s, *n);
            end = addCalendarMonths(e, *n);
            break;
        }
        const bool inStartYear = d.year() == s.date().year() && !beforeDay(date, s);
        const bool inEndYear = d.year() == e.date().year() && !beforeDay(e, date);
        if (inStartYear || inEndYear) {
            start = s;
            end = e;
            break;
        }
        const QDateTime &reference = yearsBetween(s, e) != 0 && onOrAfterMonthDay(d, s.date()) ? s : e;
        const int n = 12 * yearsBetween(reference, date);
        start = addCalendarMonths(s, n);
        end = addCalendarMonths(e, n);
        break;
    }
    }
    task.startDate = start;
    task.endDate = end;
    return task;
}
