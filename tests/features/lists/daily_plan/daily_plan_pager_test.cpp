/*
 * Checks how a DailyPlanPager turns days into page numbers. The current time is passed into its
 * calls, so a test can open it at one moment and ask again after midnight. selectToday only
 * answers what to do and leaves the page as it is; moveTo changes the page and answers which day
 * to load.
 */
#include "features/lists/daily_plan/daily_plan_pager.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Runs the test in a time zone with daylight-saving changes.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        // The C library keeps the zone it has read, so tzset() must follow each change of TZ.
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        // A variable that was unset is removed again, since an empty TZ is not the same as none.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

QDateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute));
}

using Load = DailyPlanPager::PageLoad;
using Today = DailyPlanPager::TodayAction;

TEST(DailyPlanPagerTest, TodayOnTodaysPageOnlyRecomputesTheMarkers)
{
    DailyPlanPager pager(at(3, 5, 9));
    EXPECT_EQ(pager.selectToday(at(3, 5), at(3, 5, 10)), (Today { true, std::nullopt }));
    EXPECT_FALSE(pager.pendingIndicatorRequest());

    // Elsewhere, today is reached through the navigation date, and its page loads with markers.
    EXPECT_EQ(pager.moveTo(at(3, 9, 14), at(3, 5, 10)), (Load { at(3, 9), false }));
    EXPECT_EQ(pager.currentPage(), DailyPlanPager::initialTodayPage + 4);
    EXPECT_EQ(pager.selectToday(at(3, 9), at(3, 5, 10)), (Today { false, at(3, 5) }));
    EXPECT_EQ(pager.moveTo(at(3, 5), at(3, 5, 10)), (Load { at(3, 5), true }));
    // The page already shows 5 March, so 18:00 on that day loads nothing.
    EXPECT_EQ(pager.moveTo(at(3, 5, 18), at(3, 5, 18)), std::nullopt);
}

TEST(DailyPlanPagerTest, TodayAfterMidnightMovesOnByCalendarDays)
{
    ZoneGuard zone("Europe/Berlin");
    const int first = DailyPlanPager::initialTodayPage;
    const struct
    {
        QDateTime opened;
        QDateTime later;
        int daysLater;
    } cases[] = {
        { at(3, 5, 23), at(3, 6, 0, 30), 1 },
        // 31 March has 23 hours: 30 March 0:00 to 1 April 0:00 is one 24-hour period and two days.
        { at(3, 30, 12), at(4, 1, 0, 30), 2 },
        { at(10, 26, 12), at(10, 28, 0, 30), 2 },
    };
    for (const auto &c : cases) {
        DailyPlanPager pager(c.opened);
        const QDateTime opened = pager.currentDay();
        const QDateTime today = QDateTime(c.later.date(), QTime(0, 0));
        EXPECT_EQ(pager.selectToday(opened, c.later), (Today { false, today }));
        // Pages count dates, not hours: 26 October 0:00 to 28 October 0:00 lasts 49 hours here and
        // is still two pages.
        EXPECT_EQ(pager.todayPage(), first + c.daysLater);
        EXPECT_EQ(pager.currentPage(), first);
        EXPECT_EQ(pager.moveTo(today, c.later), (Load { today, true }));
        EXPECT_EQ(pager.currentPage(), first + c.daysLater);
        // One day back is the day before, on the page before.
        const QDateTime dayBefore = QDateTime(c.later.date().addDays(-1), QTime(0, 0));
        EXPECT_EQ(pager.moveTo(dayBefore, c.later), (Load { dayBefore, false }));
        EXPECT_EQ(pager.currentPage(), first + c.daysLater - 1);
    }
}

TEST(DailyPlanPagerTest, DaysLongBeforeTodayAreReachable)
{
    DailyPlanPager pager(at(3, 5, 9));
    const QDateTime longAgo(QDate(1990, 1, 1), QTime(0, 0));
    EXPECT_EQ(pager.moveTo(longAgo, at(3, 5, 9)), (Load { longAgo, false }));
    // 1 January 1990 is 12482 days before 5 March 2024, more than initialTodayPage, so negative
    // page numbers must stay valid.
    EXPECT_LT(pager.currentPage(), 0);
    EXPECT_EQ(pager.currentDay(), longAgo);
}

} // namespace
