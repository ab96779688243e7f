#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/rounded_button.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_calendar.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/popup/date_time/calendar_widget.h"
#include "features/popup/date_time/date_time_dialogs.h"
#include "features/popup/date_time/date_time_selection_body.h"
#include "features/popup/date_time/date_time_selection_screen.h"
#include "support/daily_plan_fixture.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

using DailyPlanMonthPickerTest = DailyPlanTest;

// The month button of the daily plan's calendar strip opens the picker on the shown day, without
// time, quick buttons or "no date"; the chosen day becomes the shown one.
TEST_F(DailyPlanMonthPickerTest, TheStripsMonthButtonOpensThePickerAndShowsTheChosenDay)
{
    DateTimePickerDependencies services;
    services.markers = [](QDateTime) -> QCoro::Task<QSet<QDateTime>> { co_return QSet<QDateTime> {}; };
    auto pickers = std::make_shared<DateTimePickers>(makeDateTimePickers(services));
    DailyPlanScreen screen(dependencies());
    screen.setDateTimePickers(pickers);
    screen.resize(500, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.body() && !screen.body()->currentPage()->isLoading(); }));
    DailyPlanCalendar *strip = screen.body()->calendarStrip();
    ASSERT_NE(strip, nullptr);
    // The strip shows its month button once it has been laid out, which may take another turn.
    ASSERT_TRUE(waitUntil([&] { return strip->monthButton()->isVisible(); }));

    QTest::mouseClick(strip->monthButton(), Qt::LeftButton);
    // The picker opens on a later turn of the event loop, which a loaded machine may take a while
    // to reach.
    DateTimeSelectionScreen *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        OverlayRoute *route = RootNavigator::of(&screen)->topRoute();
        picker = route ? route->findChild<DateTimeSelectionScreen *>() : nullptr;
        return picker != nullptr;
    }));
    EXPECT_EQ(picker->body()->timeEditor(), nullptr);
    EXPECT_EQ(picker->body()->todayButton(), nullptr);
    EXPECT_EQ(picker->bloc()->state().dateTime, at(5));

    for (CalendarDayCell *cell : picker->body()->calendar()->grid()->cells()) {
        if (cell->day() == at(12))
            QTest::mouseClick(cell, Qt::LeftButton);
    }
    ASSERT_TRUE(waitUntil([&] { return picker->bloc()->state().dateTime == at(12); }));
    QTest::mouseClick(picker->body()->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return screen.body()->currentPage()->day() == at(12); }));
    EXPECT_FALSE(RootNavigator::of(&screen)->canPop());
}

} // namespace
