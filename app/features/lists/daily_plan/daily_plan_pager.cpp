/*
 * Turns calendar days into page numbers and decides when a page has to be loaded. A today action
 * that finds another day selected sets a flag, and the next move to a new day hands that flag on
 * in its load and clears it.
 */
#include "features/lists/daily_plan/daily_plan_pager.h"

#include "core/domain/util/date_time_ext.h"

DailyPlanPager::DailyPlanPager(const QDateTime &now)
    : m_currentDay(DateTimeExt::startOfDay(now))
{ }

int DailyPlanPager::pageOf(const QDateTime &day, const QDateTime &now) const
{
    // With today on page 10000, yesterday is 9999 and the day after tomorrow 10002.
    return m_todayPage +
        int(DateTimeExt::daysBetween(DateTimeExt::startOfDay(now), DateTimeExt::startOfDay(day)));
}

std::optional<DailyPlanPager::PageLoad> DailyPlanPager::moveTo(const QDateTime &navigationDate,
                                                               const QDateTime &now)
{
    const QDateTime day = DateTimeExt::startOfDay(navigationDate);
    // Returning here leaves a pending marker request set for a later move.
    if (day == m_currentDay)
        return std::nullopt;
    m_currentPage = pageOf(day, now);
    m_currentDay = day;
    const PageLoad load { day, m_pendingIndicatorRequest };
    m_pendingIndicatorRequest = false;
    return load;
}

DailyPlanPager::TodayAction DailyPlanPager::selectToday(const QDateTime &selectedDate, const QDateTime &now)
{
    const QDateTime today = DateTimeExt::startOfDay(now);
    const QDateTime selected = DateTimeExt::startOfDay(selectedDate);
    // The date changed since today's page was loaded: that page keeps its day and today's page lies
    // as many calendar days further on.
    if (m_currentPage == m_todayPage && selected != today)
        m_todayPage += int(DateTimeExt::daysBetween(selected, today));
    if (selected != today)
        m_pendingIndicatorRequest = true;
    // If the page held yesterday, today's page has just gone from 10000 to 10001, so this test
    // fails.
    if (m_currentPage == m_todayPage)
        return { true, std::nullopt };
    return { false, today };
}
