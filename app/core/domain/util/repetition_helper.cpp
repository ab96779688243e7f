#include "core/domain/util/repetition_helper.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QSet>

#include <algorithm>

using namespace DateTimeExt;

namespace {

// Integer division rounding toward negative / positive infinity, and the remainder in 0 to b - 1.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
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

bool beforeDay(const QDateTime &value, const QDateTime &other)
{
    return value.date() < other.date();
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

// One month step that returns to the anchor's day as soon as a month has it again.
QDateTime monthStep(const QDateTime &date, const QDateTime &anchorEnd, int months)
{
    const QDateTime moved = addCalendarMonths(date, months);
    const int anchorDay = anchorEnd.date().day();
    if (moved.date().day() < anchorDay && daysInMonth(moved) >= anchorDay)
        return setDay(moved, anchorDay);
    return moved;
}

QDateTime step(const QDateTime &date, const Series &series, int direction)
{
    const Repetition &rule = series.rule;
    const int k = direction * periodOf(rule);
    switch (rule.type()) {
    case RepetitionType::daily:
        return addDays(date, k);
    case RepetitionType::weekly:
        return addDays(date, 7 * qint64(k));
    case RepetitionType::monthly:
        return monthStep(date, series.anchorEnd, k);
    case RepetitionType::yearly:
        return monthStep(date, series.anchorEnd, 12 * k);
    case RepetitionType::lastDayOfMonth:
        return lastDayOfMonth(addCalendarMonths(date, k));
    case RepetitionType::byDaysOfWeek: {
        const QList<int> days = weekdaysOf(rule, series.anchorEnd);
        const int from = weekday(date);
        for (int offset = 1; offset <= 7; ++offset) {
            const int day = int(floorMod(from - 1 + direction * offset, 7)) + 1;
            if (days.contains(day))
                return addDays(date, direction * offset);
        }
        break;
    }
    }
    Q_UNREACHABLE();
    return date;
}

// Whether `date` lies inside the start-to-end span shifted by the occurrence `c` units away.
bool isWithinTaskRange(const QDateTime &date, const QDateTime &start, const QDateTime &end, qint64 c,
                       int period, int multiplier)
{
    const int months = static_cast<int>(period * ceilDiv(c, period) * multiplier);
    QDateTime low = startOfDay(addCalendarMonths(start, months));
    QDateTime high = endOfDayDt(addCalendarMonths(end, months));
    if (low > high)
        std::swap(low, high);
    return low <= date && date <= high;
}

bool determineByDays(const QDateTime &date, const QDateTime &end, qint64 stepDays)
{
    const qint64 n = daysBetween(end, date);
    return n >= 0 && n % stepDays == 0;
}

bool determineByMonths(const QDateTime &date, const QDateTime &start, const QDateTime &end, int period)
{
    if (beforeDay(date, start))
        return false;
    const bool spans = start.date().month() != end.date().month();
    qint64 c = monthsBetween(end, date);
    if (spans) {
        if (c < -1)
            return false;
        if (date.date().day() >= start.date().day())
            ++c;
    } else if (c < 0) {
        return false;
    }
    const qint64 r = (c < 0 ? -c : c) % period;
    if (r != 0 && r != 1)
        return false;
    if (r == 0) {
        const int endDay = end.date().day();
        const int day = date.date().day();
        if (spans ? endDay >= day : endDay == day)
            return true;
    }
    return isWithinTaskRange(date, start, end, c, period, 1);
}

bool onOrAfterMonthDay(const QDate &date, const QDate &other)
{
    return date.month() > other.month() || (date.month() == other.month() && date.day() >= other.day());
}

bool determineByYears(const QDateTime &date, const QDateTime &start, const QDateTime &end, int period)
{
    if (beforeDay(date, start))
        return false;
    const bool spans = start.date().year() != end.date().year();
    qint64 c = yearsBetween(end, date);
    if (spans) {
        if (c < -1)
            return false;
        if (onOrAfterMonthDay(date.date(), start.date()))
            ++c;
    } else if (c < 0) {
        return false;
    }
    const qint64 r = (c < 0 ? -c : c) % period;
    if (r != 0 && r != 1)
        return false;
    if (r == 0) {
        const QDate d = date.date();
        const QDate e = end.date();
        const bool onEnd = spans ? (d.month() == e.month() && d.day() <= e.day()) || d.month() < e.month()
                                 : d.month() == e.month() && d.day() == e.day();
        if (onEnd)
            return true;
    }
    return isWithinTaskRange(date, start, end, c, period, 12);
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

std::optional<QDateTime> RepetitionHelper::getRepetitionDeadlineDate(const QDateTime &endDate,
                                                                     const Repetition &rule) const
{
    if (rule.repetitions() <= 0)
        return std::nullopt;
    const QDateTime t = startOfDay(endDate);
    const int a = (rule.repetitions() - 1) * periodOf(rule);
    switch (rule.type()) {
    case RepetitionType::daily:
        return addDays(t, a);
    case RepetitionType::weekly:
        return addDays(t, 7 * qint64(a));
    case RepetitionType::monthly:
        return addCalendarMonths(t, a);
    case RepetitionType::yearly:
        return addCalendarMonths(t, 12 * a);
    case RepetitionType::lastDayOfMonth:
        return lastDayOfMonth(addCalendarMonths(t, a));
    case RepetitionType::byDaysOfWeek: {
        // Weeks are counted: the last listed weekday of the last week.
        const int weeks = rule.repetitions() - 1;
        const int lastDay = weekdaysOf(rule, endDate).last();
        return addDays(addDays(t, lastDay - weekday(t)), 7 * qint64(weeks));
    }
    }
    Q_UNREACHABLE();
    return std::nullopt;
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
        for (qint64 i = 0; i < floorMod(n, 7); ++i) {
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
        count = units / period + (floorMod(units, period) != 0 ? 1 : 0);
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
        return determineByMonths(date, startDate, endDate, period);
    case RepetitionType::yearly:
        return determineByYears(date, startDate, endDate, period);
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
        const bool onOccurrence =
            event.date >= firstDay && isScheduledFor(event.date, series.end, series.rule, series.start);
        if (onOccurrence) {
            ++info.scheduledEventCount;
            if (event.date < dayStart)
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
    QSet<qint64> eventDays;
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

    QDateTime date = series.anchorEnd;
    for (int i = 0; i < kMaxSteps; ++i) {
        if ((!from || date >= *from) && !hasEvent(date))
            return date;
        date = step(date, series, 1);
    }
    throw RecurrenceLimitException(
        QStringLiteral("No free occurrence within %1 steps of the recurrence").arg(kMaxSteps));
}

QVTask RepetitionHelper::adjustTaskDatesBy(const QDateTime &date, const QVTask &task) const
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
    return task.copyWith({ .startDate = start, .endDate = end });
}
