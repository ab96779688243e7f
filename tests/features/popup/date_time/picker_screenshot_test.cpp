/*
 * Opens the date and time pickers on one dark window and saves a picture of each: the day picker,
 * a week picker, one aligned to a chip, and the time wheel. SetUp stores tasks through the daily
 * plan fixture and fills the dependencies that the three date dialogs receive, with the markers
 * read by the real use case. The test shows, saves and pops one picker after another, so that a
 * picture does not include the picker before it. It asserts that markers arrive and that files are
 * written, not what the pictures look like.
 */
#include "core/presentation/desktop/time_wheel_picker.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"
#include "features/popup/date_time/date_time_dialogs.h"
#include "features/popup/date_time/date_time_selection_body.h"
#include "features/popup/date_time/date_time_selection_screen.h"
#include "support/daily_plan_fixture.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// The picker as a user meets it, over a database with recurring and one-off tasks, for people to
// look at: build/screenshots/date_time_picker_*.png.
class PickerScreenshotTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the tasks and the event below are stored through
        // it.
        DailyPlanTest::SetUp();
        theme.setTheme(AppThemes::dark());
        theme.carry(&window);
        recurring(QStringLiteral("standup"), { at(1, 9), at(1, 9, 15) }, Repetition(RepetitionType::weekly));
        recurring(QStringLiteral("rent"), { at(28, 8, 0, 0, 2), at(28, 9, 0, 0, 2) },
                  Repetition(RepetitionType::monthly));
        event(QStringLiteral("standup"), QVEventType::completed, at(1));
        dated(QStringLiteral("report"), { {}, at(7, 17) });
        dated(QStringLiteral("overdue"), { {}, at(4, 10) });
        dated(QStringLiteral("later"), { {}, at(19, 10) });
        // The month start is taken by value and the use case is a local, so both live in the
        // coroutine frame and survive the suspension at co_await.
        services.markers = [](QDateTime monthStart) -> QCoro::Task<QSet<QDateTime>> {
            const GetIndicatorsUseCase useCase(std::move(monthStart), dependencies().markers);
            co_return co_await useCase.get();
        };
        // Fixed answers for the clock format and the week start keep the pictures independent of
        // the machine's settings.
        services.is24HourFormat = [] { return false; };
        services.firstDayOfWeek = [] { return 0; };
        window.resize(900, 760);
        auto *layout = new QVBoxLayout(&window);
        auto *row = new QHBoxLayout;
        auto *title = new QLabel(QStringLiteral("Write the quarterly report"));
        // Fixed text that no dialog updates. It matches the at(7, 17) passed to the pickers, 17:00
        // being 5:00 PM, so change both together.
        chip = new QPushButton(QStringLiteral("Thu 7 Mar, 5:00 PM"));
        chip->setStyleSheet(
            QStringLiteral("QPushButton { background: #2C2F33; color: #B1B1B1; border-radius: 11px; "
                           "padding: 3px 10px; font-weight: 600; }"));
        row->addWidget(title);
        row->addStretch(1);
        row->addWidget(chip);
        layout->addLayout(row);
        layout->addStretch(1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // Pops whatever is still open, such as the wheel at the end of the test or a picker left
        // by a failed assertion. The wait then lets closing routes finish before the base fixture
        // goes.
        while (RootNavigator::of(&window)->canPop())
            RootNavigator::of(&window)->pop();
        QTest::qWait(250);
        DailyPlanTest::TearDown();
    }

    // Grabs the whole window, so the page under the picker is in the picture too. A failed write
    // is recorded without ending the test, and the next picker is still shown.
    void save(const QString &name)
    {
        QTest::qWait(350); // the opening animation
        EXPECT_TRUE(window.grab().toImage().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
    // Made for polling: false while the screen is not there yet or its indicator set is empty. A
    // month without tasks would never turn it true.
    bool markersShown() const
    {
        auto *screen = RootNavigator::of(&window)->topRoute()->findChild<DateTimeSelectionScreen *>();
        return screen && !screen->bloc()->state().indicatorSet->isEmpty();
    }

    ThemeHolder theme;
    QWidget window;
    QPushButton *chip = nullptr;
    DateTimePickerDependencies services;
};

TEST_F(PickerScreenshotTest, DayWeekAnchoredAndWheel)
{
    auto day = showDateTimeDialog(
        &window, at(7, 17), [](std::optional<QDateTime>) { return true; }, {}, services);
    ASSERT_TRUE(waitUntil([this] { return markersShown(); }));
    save(QStringLiteral("date_time_picker_day.png"));
    RootNavigator::of(&window)->pop();

    DateTimeDialogOptions week;
    week.selectionType = DateTimeSelectionType::week;
    // Days after today cannot be picked.
    week.enabledDayPredicate = [](const QDateTime &d) { return d.date() <= Clock::today(); };
    week.showTimeSelector = false;
    week.showQuickDateButtons = false;
    // Without indicators there are no markers to wait for, so the delay in save() is enough.
    week.showIndicators = false;
    auto weekPicker = showDateTimeDialog(
        &window, at(6, 12), [](std::optional<QDateTime>) { return true; }, week, services);
    save(QStringLiteral("date_time_picker_week.png"));
    RootNavigator::of(&window)->pop();

    auto anchored = showAlignedDateTimeDialog(
        chip, at(7, 17), [](QWidget *, std::optional<QDateTime>) {}, {}, services);
    ASSERT_TRUE(waitUntil([this] { return markersShown(); }));
    save(QStringLiteral("date_time_picker_anchored.png"));
    RootNavigator::of(&window)->pop();

    // Gives the popped picker time to disappear before the wheel opens over the same window.
    QTest::qWait(250);
    // Twelve-hour clock with minutes in steps of five; 17:05 lies on a step, so the wheel need not
    // round it.
    qvShowTimePicker(
        &window, at(7, 17, 5), [](const QDateTime &) {}, false, 5);
    save(QStringLiteral("date_time_picker_wheel.png"));
}

} // namespace
