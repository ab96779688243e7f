#pragma once

#include <QtCore/QDateTime>

#include <optional>

// Which day page the daily plan shows. Page `todayPage` is today; pages change only by jumps, to
// the day of the navigation date, whatever its distance from today. Distances are calendar days,
// so a page keeps its day across daylight-saving changes.
class DailyPlanPager
{
public:
    static constexpr int initialTodayPage = 10000;

    // A page to load: its day, and whether the markers are recomputed with it.
    struct PageLoad
    {
        QDateTime day;
        bool requestIndicators = false;
        bool operator==(const PageLoad &) const = default;
    };

    // What the today action does: recompute the markers of the shown day's month (the page stays),
    // or move the navigation date to today.
    struct TodayAction
    {
        bool recomputeMarkers = false;
        std::optional<QDateTime> navigateTo;
        bool operator==(const TodayAction &) const = default;
    };

    explicit DailyPlanPager(const QDateTime &now);

    int todayPage() const { return m_todayPage; }
    int currentPage() const { return m_currentPage; }
    // The day of the page on screen.
    const QDateTime &currentDay() const { return m_currentDay; }
    bool pendingIndicatorRequest() const { return m_pendingIndicatorRequest; }

    // The page of a day, counted in calendar days from today's page.
    int pageOf(const QDateTime &day, const QDateTime &now) const;

    // The navigation date changed: the page to load, or nothing when its day is already shown.
    std::optional<PageLoad> moveTo(const QDateTime &navigationDate, const QDateTime &now);

    // `selectedDate`: the day the state holder shows.
    TodayAction selectToday(const QDateTime &selectedDate, const QDateTime &now);

private:
    int m_todayPage = initialTodayPage;
    int m_currentPage = initialTodayPage;
    QDateTime m_currentDay;
    bool m_pendingIndicatorRequest = false;
};
