/*
 * Converts between dates, periods and page numbers by calendar arithmetic, with no stored state.
 * Today is passed in by the caller, so one page number means another date once today changes.
 */
#include "features/timer/time_tracker/time_tracker_period.h"

namespace TimeTrackerPeriod {

namespace {

// The + 7 keeps the remainder from being negative. Wednesday (3) in a week that starts on Sunday
// (6) gives (3 - 1 - 6 + 7) % 7 = 3 days back.
QDate weekStart(const QDate &date, int firstWeekday)
{
    // Qt counts Monday as 1.
    return date.addDays(-((date.dayOfWeek() - 1 - firstWeekday + 7) % 7));
}

} // namespace

Period of(const QDate &date, TimeTrackerViewType type, int firstWeekday)
{
    switch (type) {
    case TimeTrackerViewType::week: {
        const QDate first = weekStart(date, firstWeekday);
        return { first, first.addDays(6) };
    }
    case TimeTrackerViewType::month: {
        const QDate first(date.year(), date.month(), 1);
        return { first, first.addMonths(1).addDays(-1) };
    }
    case TimeTrackerViewType::day:
        break;
    }
    return { date, date };
}

QDateTime dateOfPage(int page, TimeTrackerViewType type, const QDate &today)
{
    const int offset = page - todayPage;
    switch (type) {
    case TimeTrackerViewType::week:
        return startOfDay(today.addDays(7 * offset));
    case TimeTrackerViewType::month:
        return startOfDay(today.addMonths(offset));
    case TimeTrackerViewType::day:
        break;
    }
    return startOfDay(today.addDays(offset));
}

int pageOfDate(const QDate &date, TimeTrackerViewType type, const QDate &today, int firstWeekday)
{
    switch (type) {
    case TimeTrackerViewType::week:
        // Both dates are moved to their week's start first, so their distance is a multiple of 7
        // and the division is exact for past weeks too.
        return todayPage +
            static_cast<int>(weekStart(today, firstWeekday).daysTo(weekStart(date, firstWeekday)) / 7);
    case TimeTrackerViewType::month:
        // December 2023 seen from February 2024 is 12 * -1 + 12 - 2 = -2, hence page 9998.
        return todayPage + 12 * (date.year() - today.year()) + date.month() - today.month();
    case TimeTrackerViewType::day:
        break;
    }
    return todayPage + static_cast<int>(today.daysTo(date));
}

QDateTime startOfDay(const QDate &date)
{
    return date.startOfDay();
}

QDateTime endOfDay(const QDate &date)
{
    return QDateTime(date, QTime(23, 59, 59));
}

} // namespace TimeTrackerPeriod
