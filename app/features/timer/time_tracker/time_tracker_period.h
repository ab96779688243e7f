#pragma once

#include "features/shared/timer/time_tracker_date_formatter.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

// The pages of the time tracker: page `todayPage` holds the period that contains today, page
// todayPage + n the period n days, weeks or calendar months away. Weekdays count from 0 = Monday.
namespace TimeTrackerPeriod {

inline constexpr int todayPage = 10000;
inline constexpr int pageCount = 10001;

// First and last day of the day, week or month that holds `date`.
struct Period
{
    QDate first;
    QDate last;
    bool operator==(const Period &) const = default;
};

Period of(const QDate &date, TimeTrackerViewType type, int firstWeekday);
// The start of the day the page was loaded for: today moved by the page's distance (a month
// keeps the day of month, lowered to the last day of a shorter month).
QDateTime dateOfPage(int page, TimeTrackerViewType type, const QDate &today);
// The page of the period that holds `date`.
int pageOfDate(const QDate &date, TimeTrackerViewType type, const QDate &today, int firstWeekday);
QDateTime startOfDay(const QDate &date);
// 23:59:59 of the day.
QDateTime endOfDay(const QDate &date);

} // namespace TimeTrackerPeriod
