// The dates row of task and project rows: its colours and rings, and a date picked on a chip of a
// daily plan row stored for the row's object.
#include "core/domain/repetition/repetition_info.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/lists/common/calendar_day_cell.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/common/desktop_dates_row.h"
#include "features/lists/common/repetition_indicators_row.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/popup/date_time/calendar_widget.h"
#include "features/popup/date_time/date_time_dialogs.h"
#include "features/popup/date_time/date_time_selection_body.h"
#include "features/popup/date_time/date_time_selection_screen.h"
#include "support/daily_plan_fixture.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// The titles are set even without dates, which gives chips that have a text but no date behind
// them.
DatesInfo bothDates(DatesStatus status, bool withDates = true)
{
    DatesInfo info;
    info.datesTitle = QStringLiteral("Today");
    info.startDateTitle = QStringLiteral("9:00");
    info.endDateTitle = QStringLiteral("17:00");
    if (withDates) {
        info.startDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        info.endDate = QDateTime(QDate(2024, 3, 5), QTime(17, 0));
    }
    info.status = status;
    return info;
}

TEST(DesktopDatesRowTest, ChipColoursFollowTheStatusTheGreyFlagAndTheTheme)
{
    const struct
    {
        DatesStatus status;
        bool grayed;
        bool withDates;
        QRgb dark, light;
    } cases[] = {
        { DatesStatus::overdue, false, true, 0xFFFF2D55, 0xFFFF2D55 },
        { DatesStatus::today, false, true, 0xFF61DC01, 0xFF61DC01 },
        { DatesStatus::other, false, true, 0xFFB1B1B1, 0xFF474747 },
        // Grey rows are grey whatever their status, in both themes' greys.
        { DatesStatus::overdue, true, true, 0xFF8E8E93, 0xFFB1B1B1 },
        { DatesStatus::today, true, true, 0xFF8E8E93, 0xFFB1B1B1 },
        // A chip without a date shows the neutral colour.
        { DatesStatus::overdue, false, false, 0xFFB1B1B1, 0xFF474747 },
    };
    ThemeHolder holder;
    QWidget window;
    // Rows made as children of this window take their colours from the holder's theme, so one
    // window serves both themes.
    holder.carry(&window);
    for (const bool dark : { true, false }) {
        holder.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "dark " << dark << " status " << int(c.status) << " grayed "
                                            << c.grayed << " dates " << c.withDates);
            // Built after the theme is set, and destroyed at the end of each round, before the
            // window that is its parent.
            DesktopDatesRow row(bothDates(c.status, c.withDates), std::nullopt, c.grayed, nullptr, &window);
            ASSERT_TRUE(row.startDate() && row.endDate());
            const QColor expected = QColor::fromRgba(dark ? c.dark : c.light);
            EXPECT_EQ(row.startDate()->dateColor(), expected);
            EXPECT_EQ(row.endDate()->dateColor(), expected);
            if (c.grayed)
                EXPECT_EQ(row.endDate()->labelColor(), expected);
        }
    }
    holder.setTheme(AppThemes::dark());

    // Only the dates the row shows get a chip; the labels are the lower-case titles.
    DatesInfo endOnly = bothDates(DatesStatus::other);
    // Only the title is cleared while startDate keeps its value: the title decides whether a chip
    // is made, not the date.
    endOnly.startDateTitle.reset();
    DesktopDatesRow row(endOnly, std::nullopt, false, nullptr);
    EXPECT_EQ(row.startDate(), nullptr);
    ASSERT_NE(row.endDate(), nullptr);
    EXPECT_EQ(row.endDate()->dateText(), QStringLiteral("17:00"));
    EXPECT_EQ(row.endDate()->findChild<QLabel *>()->text(), QStringLiteral("finish before:"));
}

TEST(DesktopDatesRowTest, RingsForEveryIndicatorButLaterOnesAndNoBoxWithoutIndicators)
{
    const QList<IndicatorType> indicators = {
        IndicatorType::completed, IndicatorType::skipped,          IndicatorType::other,
        IndicatorType::overdue,   IndicatorType::actualRepetition, IndicatorType::other
    };
    DesktopDatesRow row(bothDates(DatesStatus::today), indicators, false, nullptr);
    ASSERT_NE(row.indicators(), nullptr);
    // Six indicators give four rings, in the order of the input: both entries of kind other are
    // left out.
    EXPECT_EQ(row.indicators()->ringColors(),
              QList<QColor>({ QColor::fromRgba(0xFF42CA5A), QColor::fromRgba(0xFFB9B9B9),
                              QColor::fromRgba(0xFFFB3066), QColor::fromRgba(0xFF2196F3) }));
    // Clicks on the rings pass through to the widget beneath them.
    EXPECT_TRUE(row.indicators()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A missing list and an empty one must both leave the row without the indicators widget, not
    // with an empty one.
    for (const std::optional<QList<IndicatorType>> &none :
         { std::optional<QList<IndicatorType>>(), std::optional(QList<IndicatorType>()) }) {
        DesktopDatesRow plain(bothDates(DatesStatus::today), none, false, nullptr);
        EXPECT_EQ(plain.indicators(), nullptr);
        EXPECT_EQ(plain.findChild<RepetitionIndicatorsRow *>(), nullptr);
    }
}

// The daily plan with the dates rows installed as the application installs them.
class DatesRowScreenTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the settings and changes used below belong to it.
        DailyPlanTest::SetUp();
        theme.setTheme(AppThemes::dark());
        await(settings->setValue(AppSettingKeys::showTaskStartTimes, true));
        // Fixed answers keep the picker from depending on the machine's regional settings; they
        // are set before the pickers are made.
        pickerServices.is24HourFormat = [] { return true; };
        pickerServices.firstDayOfWeek = [] { return 0; };
        auto context = std::make_shared<DatesRowContext>();
        context->pickers = std::make_shared<DateTimePickers>(makeDateTimePickers(pickerServices));
        // The dependencies are put together when this is called, not here. It captures the
        // fixture, so it must not be called after the fixture is gone.
        context->services = [this] {
            return DatesRowDependencies {
                .commands = { .transactions = ServiceLocator::instance().get<TransactionRunner>(),
                              .changes = changes },
                .settings = settings,
            };
        };
        datesRow = DesktopDatesRow::builder(context, [](const DatesRowBuilder::Input &input) {
            std::optional<QList<IndicatorType>> kinds;
            if (input.repetitionInfo) {
                // Makes the list exist before the loop appends to it. Information without
                // indicators thus gives an empty list, and a task without repetition information
                // gives none.
                kinds.emplace();
                for (const IndicatorData &indicator : input.repetitionInfo->indicators)
                    kinds->append(indicator.type);
            }
            return kinds;
        });
    }
    void TearDown() override
    {
        // The screen is null when a test ends before show(). Otherwise routes left open, such as a
        // picker after a failed check, are popped while their navigator still exists.
        if (screen) {
            while (RootNavigator::of(screen.get())->canPop())
                RootNavigator::of(screen.get())->pop();
        }
        QTest::qWait(250);
        // The screen goes before the base is torn down, because it was built on the base's
        // dependencies.
        screen.reset();
        QCoreApplication::processEvents();
        DailyPlanTest::TearDown();
    }

    void show()
    {
        screen = std::make_unique<DailyPlanScreen>(dependencies());
        screen->resize(1200, 760);
        // The theme and the builder of the dates rows are attached before the screen is shown, so
        // that its rows can find them.
        theme.carry(screen.get());
        WidgetEnvironment::carry(screen.get(), { .datesRow = datesRow });
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        // Rows are looked up right after show(), so it returns only once the page has loaded.
        ASSERT_TRUE(waitUntil([this] { return !screen->body()->currentPage()->isLoading(); }));
    }
    // Takes the first visible row whose end text contains the given part, or gives null. A part
    // can match more than one chip, so a test needs a text that only its own task shows.
    DesktopDate *endChipOf(const QString &text)
    {
        for (DesktopDatesRow *row : screen->findChildren<DesktopDatesRow *>()) {
            if (row->endDate() && row->isVisible() && row->endDate()->dateText().contains(text))
                return row->endDate();
        }
        return nullptr;
    }
    // Null both when no route is on top and when the top one holds no picker, so the tests can
    // wait on it for the opening and for the closing.
    DateTimeSelectionScreen *picker() const
    {
        OverlayRoute *top = RootNavigator::of(screen.get())->topRoute();
        return top ? top->findChild<DateTimeSelectionScreen *>() : nullptr;
    }
    std::optional<QDateTime> storedDate(const QString &uuid, const char *column = "end_date")
    {
        // A column name cannot be bound as a parameter, so it is written into the statement; the
        // uuid is bound.
        const QVariant value = scalar(
            QStringLiteral("SELECT \"%1\" FROM \"Task\" WHERE \"uuid\" = ?").arg(QLatin1String(column)),
            { uuid });
        if (value.isNull())
            return std::nullopt;
        // Turned into local time so that it compares directly with what at() gives.
        return DateTimeExt::fromUtcTimestampToLocal(value.toLongLong());
    }

    DateTimePickerDependencies pickerServices;
    ThemeHolder theme;
    DatesRowBuilder::Builder datesRow;
    // Declared last and so destroyed first, before the theme and the builder it uses.
    std::unique_ptr<DailyPlanScreen> screen;
};

TEST_F(DatesRowScreenTest, APickOnAnEndChipStoresTheDayAndTimePickedForTheRowsTask)
{
    dated("write the report", { at(5, 9), at(5, 15) });
    dated("call the bank", { {}, at(4, 10) });
    // A series with a completed and a skipped day, so that the picture of the plan can also show a
    // row with repetition indicators.
    recurring("water the plants", { at(1, 8), at(1, 8, 30) }, Repetition(RepetitionType::daily));
    event(QStringLiteral("water the plants"), QVEventType::completed, at(1));
    event(QStringLiteral("water the plants"), QVEventType::skipped, at(2));
    show();
    ASSERT_FALSE(screen->findChildren<DesktopDatesRow *>().isEmpty());
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("dates_row_daily_plan.png")));

    // The end at 15:00 is shown in twelve-hour form. The other ends, 10:00 and 8:30, do not
    // contain this text, so the chip is the report's.
    DesktopDate *chip = endChipOf(QStringLiteral("3:00"));
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip->chip(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return picker() != nullptr; }));
    // Gives the picker time to settle before it is pictured and clicked.
    QTest::qWait(350);
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("dates_row_picker.png")));

    // Another day; the time picked (the chip's 15:00) is stored as it is.
    CalendarDayCell *day = nullptr;
    // The cell is found by its date, so the test does not depend on where the grid places 7 March.
    for (CalendarDayCell *cell : picker()->body()->calendar()->grid()->cells()) {
        if (cell->day().date() == QDate(2024, 3, 7))
            day = cell;
    }
    ASSERT_NE(day, nullptr);
    QTest::mouseClick(day, Qt::LeftButton);
    QTest::mouseClick(picker()->body()->doneButton(), Qt::LeftButton);
    // The write follows the click with a delay, so the stored value is polled. Only the day moves:
    // 5 March 15:00 becomes 7 March 15:00.
    EXPECT_TRUE(waitUntil([this] { return storedDate(QStringLiteral("write the report")) == at(7, 15); }));
    // The start stays on 5 March at 9:00; it is not shifted along with the end.
    EXPECT_EQ(storedDate(QStringLiteral("write the report"), "start_date"), at(5, 9));
    EXPECT_TRUE(waitUntil([this] { return picker() == nullptr; }));
}

TEST_F(DatesRowScreenTest, EscapeClosesThePickerWithoutAChange)
{
    dated("write the report", { {}, at(5, 15) });
    show();
    DesktopDate *chip = endChipOf(QStringLiteral("3:00"));
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip->chip(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return picker() != nullptr; }));
    QTest::keyClick(picker(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([this] { return picker() == nullptr; }));
    // A write that must not happen cannot be waited for, so a late one gets a moment to show
    // before the stored date is compared.
    QTest::qWait(50);
    EXPECT_EQ(storedDate(QStringLiteral("write the report")), at(5, 15));
}

} // namespace
