/*
 * Runs the daily plan screen against the fixture's data, with 5 March 2024 as today, and compares
 * what its widgets show with the state of its bloc. The screen tests store tasks first, open the
 * screen, then act through the navigation bar, the calendar boxes or bloc events. Loading is
 * asynchronous, so each such step is followed by a wait before anything is checked. The last two
 * tests need no screen: they call the static rules of CalendarDayGrid directly.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "features/lists/common/calendar_day_cell.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/common/calendar_spin_box.h"
#include "features/lists/common/list_page.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_calendar.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/lists/daily_plan/desktop_calendar.h"
#include "features/lists/daily_plan/dp_navigation_bar.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "support/daily_plan_fixture.h"

#include <QtCore/QDir>
#include <QtWidgets/QPushButton>

using testing_support::await;
using testing_support::waitUntil;

namespace {

class DailyPlanScreenTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        theme.setTheme(AppThemes::light());
    }
    void TearDown() override
    {
        // The screen was built from the fixture's dependencies, so it goes first, and pending
        // events are delivered before the base class tears those down.
        screen.reset();
        QCoreApplication::processEvents();
        theme.setTheme(AppThemes::dark());
        DailyPlanTest::TearDown();
    }

    DailyPlanScreen &show(QSize size = QSize(1200, 800))
    {
        screen = std::make_unique<DailyPlanScreen>(dependencies());
        screen->resize(size);
        theme.carry(screen.get());
        screen->show();
        // Waits for the page only; the bloc may still be busy when this returns.
        EXPECT_TRUE(waitUntil([this] { return !screen->body()->currentPage()->isLoading(); }));
        return *screen;
    }
    DailyPlanBloc &bloc() { return *screen->bloc(); }
    // Waits for both the bloc and the page, as either can finish first. The assertion leaves only
    // this helper: after a timeout the test is marked as failed but its next lines still run.
    void settle()
    {
        ASSERT_TRUE(
            waitUntil([this] { return !bloc().isBusy() && !screen->body()->currentPage()->isLoading(); }));
    }

    ThemeHolder theme;
    std::unique_ptr<DailyPlanScreen> screen;
};

TEST_F(DailyPlanScreenTest, OpensOnTodayWithTheSideCalendarAndMovesBetweenDays)
{
    dated("overdue", { {}, at(4, 10) });
    dated("write report", { {}, at(5, 15) });
    dated("call the bank", { {}, at(5, 9, 30) });
    dated("done", { {}, at(5, 8) }, completedAt(at(5, 9)));
    recurring("water the plants", { at(1, 8), at(1, 8, 30) }, Repetition(RepetitionType::daily));
    dated("next week", { {}, at(12, 10) });
    object(QStringLiteral("Project"), QStringLiteral("garden"),
           { { QStringLiteral("end_date"), wallClock(at(5, 18)) } });
    show();

    EXPECT_EQ(bloc().state().selectedDate, at(5));
    EXPECT_EQ(screen->body()->currentPage()->rowCount(), 7);
    EXPECT_TRUE(screen->sidePanel()->isVisible());
    EXPECT_EQ(screen->sidePanel()->width(), DailyPlanScreen::sidePanelWidth);
    EXPECT_EQ(screen->body()->headerTitle(), QStringLiteral("Tuesday, March 5, 2024"));
    const QDir folder(testing_support::screenshotFolder());
    screen->grab().save(folder.filePath(QStringLiteral("daily_plan.png")));

    // The grid marks today (accent), the overdue day (red) and next week (light grey).
    QHash<QDateTime, QColor> markers;
    // Cells without a marker are left out of the hash, so looking up such a day gives an invalid
    // color and the comparisons below fail.
    for (CalendarDayCell *cell : screen->navigationBar()->calendar()->grid()->cells())
        if (cell->marker())
            markers.insert(cell->day(), *cell->marker());
    const AppColors &colors = theme.theme().appColors;
    EXPECT_EQ(markers.value(at(5)), colors.accentColor);
    EXPECT_EQ(markers.value(at(4)), colors.destructiveColor);
    EXPECT_EQ(markers.value(at(12)), QColor::fromRgba(0xFFD9D9D9));

    // Tomorrow, then a day chosen in the calendar, then today again.
    screen->navigationBar()->tomorrowButton()->click();
    settle();
    EXPECT_EQ(bloc().state().selectedDate, at(6));
    // A day of another month moves the month grid, which asks for that month's markers.
    const int markerReads = bloc().indicatorReadCount();
    screen->navigationBar()->chooseDay(at(20, 0, 0, 0, 2));
    settle();
    EXPECT_EQ(bloc().indicatorReadCount(), markerReads + 1);
    EXPECT_EQ(screen->navigationBar()->calendar()->monthBox()->title(), QStringLiteral("February"));
    EXPECT_EQ(screen->body()->currentPage()->placeholderText(),
              translate(QStringLiteral("dp_other_day_placeholder")));
    screen->navigationBar()->chooseDay(at(12));
    settle();
    // The page follows from the date alone: 12 March is 7 days after today, whatever days were
    // visited in between.
    EXPECT_EQ(screen->body()->pager().currentPage(), DailyPlanPager::initialTodayPage + 7);
    const int reads = bloc().dayReadCount();
    screen->navigationBar()->chooseDay(at(5));
    settle();
    EXPECT_EQ(bloc().state().selectedDate, at(5));
    // Today was loaded when the screen opened, yet coming back to it reads the day once more, and
    // only once.
    EXPECT_EQ(bloc().dayReadCount(), reads + 1);
    EXPECT_EQ(screen->body()->currentPage()->rowCount(), 7);
}

// A long day is shown from its first screen; when its whole list follows, what the user scrolled
// to within that screen stays in place.
TEST_F(DailyPlanScreenTest, TheWholeListOfALongDayKeepsTheFirstScreenInPlace)
{
    // 40 rows more than the first screen holds, so the day arrives in two steps.
    const qsizetype count = GetDayListUseCase::kFirstScreenRows + 40;
    for (qsizetype i = 0; i < count; ++i)
        dated(QStringLiteral("overdue %1").arg(i), { {}, at(4, 6).addSecs(60 * i) });
    screen = std::make_unique<DailyPlanScreen>(dependencies());
    screen->resize(1200, 800);
    theme.carry(screen.get());
    screen->show();
    DailyPlanListPage *page = screen->body()->currentPage();
    ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
    // Holding the first list keeps it alive, so its address can't be reused and a different
    // pointer below really means a new list.
    const std::shared_ptr<const ListInfo> first = bloc().state().dayData(at(5));
    SliverScrollView *scroll = page->listPage()->listView()->scrollView();
    scroll->setScrollOffset(1000);
    // The layout is brought up to date before the height is read, so that it belongs to the first
    // screen's rows at this offset.
    scroll->ensureLayout();
    const int height = scroll->contentHeight();

    ASSERT_TRUE(waitUntil([&] { return bloc().state().dayData(at(5)) != first; }));
    settle();
    scroll->ensureLayout();
    EXPECT_EQ(page->rowCount(), int(count));
    // The first screen's rows stay where they were; the rest of the day comes below them.
    EXPECT_EQ(first->items.size(), GetDayListUseCase::kFirstScreenRows);
    EXPECT_EQ(scroll->scrollOffset(), 1000);
    EXPECT_GT(scroll->contentHeight(), height);
}

TEST_F(DailyPlanScreenTest, EmptyTodayAndTheCalendarStripOfATallWindow)
{
    // In this tall, narrow window the side panel is hidden and the body carries a calendar strip
    // instead.
    show(QSize(500, 900));
    EXPECT_FALSE(screen->sidePanel()->isVisible());
    DailyPlanCalendar *strip = screen->body()->calendarStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(screen->body()->currentPage()->placeholderText(),
              translate(QStringLiteral("dp_today_placeholder")));
    EXPECT_EQ(strip->title(), QStringLiteral("Today, March 5, 2024"));
    EXPECT_FALSE(strip->isTodayButtonShown());
    // Only days next to today get a word in front: 6 March is "Tomorrow", while 8 March shows just
    // its date.
    EXPECT_EQ(DailyPlanCalendar::titleOf(at(6), *deviceSettings), QStringLiteral("Tomorrow, March 6, 2024"));
    EXPECT_EQ(DailyPlanCalendar::titleOf(at(8), *deviceSettings), QStringLiteral("March 8, 2024"));
    const QList<CalendarDayCell *> week = strip->grid()->cells();
    ASSERT_EQ(week.size(), 7);
    // The strip holds the one week around today; 5 March 2024 is a Tuesday, so it begins on Monday
    // the 4th.
    EXPECT_EQ(week.first()->day(), at(4));
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("daily_plan_tall.png")));
}

TEST_F(DailyPlanScreenTest, MonthAndYearStepsKeepTheDayWithinTheMonth)
{
    show();
    DesktopCalendar *calendar = screen->navigationBar()->calendar();
    // A step that lands in a shorter month takes that month's last day: 31 January becomes 29
    // February in 2024 but 28 February in 2023, and 29 February 2024 one year back becomes 28
    // February 2023.
    const struct
    {
        QDateTime focused;
        CalendarSpinBox *box;
        bool forward;
        QDateTime expected;
    } cases[] = {
        { at(31, 0, 0, 0, 1), calendar->monthBox(), true, at(29, 0, 0, 0, 2) },
        { QDateTime(QDate(2023, 1, 31), QTime()), calendar->monthBox(), true,
          QDateTime(QDate(2023, 2, 28), QTime()) },
        { at(29, 0, 0, 0, 2), calendar->yearBox(), false, QDateTime(QDate(2023, 2, 28), QTime()) },
    };
    for (const auto &c : cases) {
        // Each case sets its own starting date, and the wait lets the calendar take it over before
        // the box steps from it.
        bloc().add(DailyPlanFocusedDateChangedEvent { c.focused });
        settle();
        c.forward ? c.box->stepForward() : c.box->stepBack();
        settle();
        EXPECT_EQ(bloc().state().focusedDate, c.expected);
    }
    // These titles belong to the last case, which ends on 28 February 2023, so the order of the
    // cases matters here.
    EXPECT_EQ(calendar->monthBox()->title(), QStringLiteral("February"));
    EXPECT_EQ(calendar->yearBox()->title(), QStringLiteral("2023"));
}

TEST(DailyPlanCalendarRulesTest, WeeksStartOnTheChosenWeekday)
{
    CalendarDayGrid::Data data {
        QDateTime(QDate(2024, 3, 5), QTime()), {}, {}, 0, CalendarDayGrid::Format::month
    };
    // 1 March 2024 is a Friday, so a grid with weeks from Monday opens on 26 February; five full
    // weeks, 35 days, then end exactly on Sunday 31 March.
    EXPECT_EQ(CalendarDayGrid::shownDays(data).first().date(), QDate(2024, 2, 26));
    EXPECT_EQ(CalendarDayGrid::shownDays(data).size(), 35);
    // Weekdays count from 0 for Monday, so 6 is Sunday. 31 March is then the first day of a sixth
    // week, and the grid runs on to 6 April.
    data.firstDayOfWeek = 6;
    EXPECT_EQ(CalendarDayGrid::shownDays(data).first().date(), QDate(2024, 2, 25));
    EXPECT_EQ(CalendarDayGrid::shownDays(data).last().date(), QDate(2024, 4, 6));
}

TEST(DailyPlanCalendarRulesTest, DropsOnADayAreRefusedOnlyForRowsAlreadyDueThatDay)
{
    // The due time is 14:30 while the drop day starts at midnight, so the refusal on 5 March shows
    // that dates are compared, not moments.
    const QDateTime march5(QDate(2024, 3, 5), QTime(14, 30));
    auto dueTask = std::make_shared<TaskItemInfo>();
    dueTask->endDate = march5;
    auto undated = std::make_shared<TaskItemInfo>();
    auto project = std::make_shared<ProjectItemInfo>();
    auto folder = std::make_shared<FolderItemInfo>();
    // Tasks and projects without a due date can be dropped on a day, a dated task only on a
    // different day. The folder is refused even though it isn't due on the 7th.
    const struct
    {
        ListItemRef item;
        QDate day;
        bool accepted;
    } cases[] = {
        { dueTask, QDate(2024, 3, 5), false }, { dueTask, QDate(2024, 3, 7), true },
        { undated, QDate(2024, 3, 5), true },  { project, QDate(2024, 3, 5), true },
        { folder, QDate(2024, 3, 7), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalendarDayGrid::acceptsDrop(c.item, c.day.startOfDay()), c.accepted) << c.day.day();
}

} // namespace
