/*
 * Drives the date and time picker in a real window, through clicks, keys and wheel events, and
 * checks what it shows and what it reports. The fixture fixes the clock, supplies fake services
 * and opens the modal picker over a focused button; each reported value lands in a list the tests
 * compare. Two tests skip the window and call the static range and band calculations of the
 * calendar directly. The clock is shared state, so it is fixed before a picker is built and reset
 * after the last one has been popped.
 */
#include "core/common/clock.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/desktop/d_time_editor.h"
#include "core/presentation/desktop/time_editor_box.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/aligned_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "core/presentation/widgets/rounded_popup.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/common/calendar_spin_box.h"
#include "features/popup/date_time/calendar_widget.h"
#include "features/popup/date_time/date_time_dialogs.h"
#include "features/popup/date_time/date_time_selection_bloc.h"
#include "features/popup/date_time/date_time_selection_body.h"
#include "features/popup/date_time/date_time_selection_screen.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return DateTimeExt::fromLocalFields(year, month, day, hour, minute, second);
}

// Keeps one window with one button that serves as the control opening the picker. Marked days,
// options and the answer must be chosen before open() is called, since they are handed over there.
class DateTimePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed before any picker exists, so "today" is 10 March and the current time 9:47:12 in
        // each test.
        Clock::setFixed(at(2026, 3, 10, 9, 47, 12)); // a Tuesday
        // Counts at the call, not when the answer arrives, so `reads` tells how often the picker
        // asked. The marked days are copied at that moment too: a later change to them reaches
        // only a later read.
        services.markers = [this](QDateTime monthStart) {
            ++reads;
            return marked(monthStart, markedDays);
        };
        services.is24HourFormat = [] { return true; };
        // 0 stands for a week that starts on Monday; the band test passes 6 for one that starts on
        // Sunday.
        services.firstDayOfWeek = [] { return 0; };
        // The cast is unchecked and relies on the test window having a vertical box layout. The
        // stretch takes the height left over, which keeps the button at the top with room for a
        // popup below it.
        auto *layout = static_cast<QVBoxLayout *>(window.window()->layout());
        layout->addWidget(opener);
        layout->addStretch(1);
        // The picker has to hand the focus back on closing, which can be checked only if the
        // button had it first.
        opener->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Some tests end with a picker still open. Popping until nothing is left closes it while
        // the window and the fixed clock still exist.
        while (RootNavigator::of(window.window())->canPop())
            RootNavigator::of(window.window())->pop();
        QCoreApplication::processEvents();
        Clock::reset();
    }

    // The set is a by-value parameter and so lives in the coroutine's own frame. The lambda that
    // calls this is a plain function, so no coroutine depends on its capture.
    static QCoro::Task<QSet<QDateTime>> marked(QDateTime, QSet<QDateTime> days) { co_return days; }

    // Opens the modal picker and answers `answer` to every result, which it records.
    DateTimeSelectionScreen *open(std::optional<QDateTime> date, DateTimeDialogOptions options = {},
                                  bool answer = true)
    {
        // A second open() in the same test replaces the task of the first, so only the last dialog
        // can be awaited.
        dialog.emplace(showDateTimeDialog(
            opener, date,
            [this, answer](std::optional<QDateTime> value) {
                // Recorded before the answer is given, so a value that is refused and leaves the
                // picker open is in the list as well.
                results.append(value);
                return answer;
            },
            std::move(options), services));
        // Lets the work queued by opening run, so that the picker is found and laid out when the
        // caller clicks on it.
        QCoreApplication::processEvents();
        return shownScreen();
    }
    // The picker on the top layer (a closed one may still be leaving).
    DateTimeSelectionScreen *shownScreen() const
    {
        // Looking in the top route alone, not in the whole window, keeps a picker that is still
        // closing from being taken for the new one. Null when no route is on top or it holds no
        // picker.
        OverlayRoute *top = RootNavigator::of(window.window())->topRoute();
        return top ? top->findChild<DateTimeSelectionScreen *>() : nullptr;
    }
    // True as long as any route can be popped, whether or not it is a picker.
    bool isOpen() const { return RootNavigator::of(window.window())->canPop(); }
    static CalendarDayCell *cellOf(DateTimeSelectionScreen *screen, QDate day)
    {
        // Compares dates and ignores the time a cell's day may carry. Gives null for a day the
        // grid does not show, and the tests use the result unchecked, so they must ask for days on
        // the shown page.
        for (CalendarDayCell *cell : screen->body()->calendar()->grid()->cells()) {
            if (cell->day().date() == day)
                return cell;
        }
        return nullptr;
    }

    TestWindow window;
    // Created without a parent; adding it to the window's layout in SetUp gives it one, and the
    // window deletes it from then on.
    QPushButton *opener = new QPushButton(QStringLiteral("opener"));
    DateTimePickerDependencies services;
    QSet<QDateTime> markedDays;
    int reads = 0;
    // The reported values in order; an empty entry is a report of "no date", not a missing report.
    QList<std::optional<QDateTime>> results;
    // Empty until open() is called. Awaiting moves the task out, so a test can do that once per
    // opened picker.
    std::optional<QCoro::Task<>> dialog;
};

// The clock stands at 9:47, and the editor shows 9 and 40: the minute is cut down to a multiple of
// ten, not rounded to 50. Today's cell looks selected, yet nothing has been chosen, so Done
// reports an empty value and not the time on display.
TEST_F(DateTimePickerTest, OpenedWithoutADateShowsNowInTensOfMinutesAndDoneReportsNone)
{
    DateTimeSelectionScreen *screen = open(std::nullopt);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isDialog());
    EXPECT_NE(screen->findChild<RoundedDialog *>(), nullptr);
    DTimeEditor *editor = screen->body()->timeEditor();
    EXPECT_EQ(editor->hourBox()->text(), QStringLiteral("9"));
    EXPECT_EQ(editor->minuteBox()->text(), QStringLiteral("40"));
    EXPECT_TRUE(cellOf(screen, QDate(2026, 3, 10))->isSelected());

    QTest::mouseClick(screen->body()->doneButton(), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0]);
    await(std::move(*dialog));
    // The focus may come back a little after the dialog's task has completed, hence the wait.
    EXPECT_TRUE(waitUntil([this] { return opener->hasFocus(); }));
}

// The quick buttons count from the clock's today, not from the shown 5 March: tomorrow is the
// 11th, today the 10th. Both keep 18:30 and lose the 40 seconds, and neither closes the picker.
TEST_F(DateTimePickerTest, TodayAndTomorrowKeepTheShownTimeAndDoneReportsIt)
{
    DateTimeSelectionScreen *screen = open(at(2026, 3, 5, 18, 30, 40));
    QTest::mouseClick(screen->body()->tomorrowButton(), Qt::LeftButton);
    EXPECT_EQ(screen->bloc()->state().dateTime, at(2026, 3, 11, 18, 30));
    QTest::mouseClick(screen->body()->todayButton(), Qt::LeftButton);
    EXPECT_EQ(screen->bloc()->state().dateTime, at(2026, 3, 10, 18, 30));
    EXPECT_TRUE(isOpen());

    // A typed minute goes into the choice; Enter is Done.
    screen->body()->timeEditor()->minuteBox()->setFocus();
    QTest::keyClicks(screen->body()->timeEditor()->minuteBox(), QStringLiteral("45"));
    QTest::keyClick(screen->body()->timeEditor()->minuteBox(), Qt::Key_Return);
    EXPECT_EQ(results, (QList<std::optional<QDateTime>> { at(2026, 3, 10, 18, 45) }));
    await(std::move(*dialog));
}

// The callback answers false throughout. Done therefore reports 5 March and stays open, while "no
// date" reports an empty value and closes all the same.
TEST_F(DateTimePickerTest, NoDateReportsNoneAndClosesWhateverTheAnswerDoneOnlyOnTrue)
{
    DateTimeSelectionScreen *screen = open(at(2026, 3, 5, 18, 30), {}, false);
    QTest::mouseClick(screen->body()->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(isOpen());
    QTest::mouseClick(screen->body()->noDateButton(), Qt::LeftButton);
    EXPECT_EQ(results, (QList<std::optional<QDateTime>> { at(2026, 3, 5, 18, 30), std::nullopt }));
    // No events are processed after the click: the route must stop counting as open at once, even
    // if it is still leaving the screen.
    EXPECT_FALSE(isOpen());
    await(std::move(*dialog));
}

// A part that is left out is not created, so its accessor gives null. Turning off the quick
// buttons takes the "no date" button with them, while turning off "no date" alone leaves Today in
// place.
TEST_F(DateTimePickerTest, TheOptionsLeaveOutTheirParts)
{
    DateTimeDialogOptions options;
    options.showQuickDateButtons = false;
    options.showTimeSelector = false;
    DateTimeSelectionScreen *screen = open(at(2026, 3, 5), options);
    EXPECT_EQ(screen->body()->todayButton(), nullptr);
    EXPECT_EQ(screen->body()->noDateButton(), nullptr);
    EXPECT_EQ(screen->body()->timeEditor(), nullptr);

    // Back to the defaults, so that the second picker differs from them in one option only.
    options = {};
    options.showNoDateButton = false;
    RootNavigator::of(window.window())->pop();
    QCoreApplication::processEvents();
    screen = open(at(2026, 3, 5), options);
    EXPECT_EQ(screen->body()->noDateButton(), nullptr);
    EXPECT_NE(screen->body()->todayButton(), nullptr);
}

// An empty start and end mean that no range is expected. With both flags false the predicate stays
// an empty function, which accepts all days.
struct RangeCase
{
    const char *name;
    DateTimeSelectionType type;
    QDateTime shown;
    bool notAfterToday;
    bool rejectAll;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};

// A week's start keeps the shown time and its end is at midnight: Wednesday 11 March 10:15 gives
// Monday the 9th 10:15 to Sunday the 15th 0:00. A month has both ends at midnight. The predicate
// moves the end back to the last accepted day, here the 10th, and leaves the start alone; if it
// accepts no day there is no range.
TEST_F(DateTimePickerTest, TheRangeOfAWeekOrAMonth)
{
    // Compares dates only, so a time later than the fixed 9:47 does not turn today into a rejected
    // day.
    const auto notAfterToday = [](const QDateTime &day) { return day.date() <= Clock::today(); };
    const auto none = [](const QDateTime &) { return false; };
    // Today is Tuesday 10 March 2026; weeks start on Monday.
    const QList<RangeCase> cases = {
        { "day", DateTimeSelectionType::day, at(2026, 3, 11, 10, 15), false, false, {}, {} },
        { "Wednesday's week", DateTimeSelectionType::week, at(2026, 3, 11, 10, 15), false, false,
          at(2026, 3, 9, 10, 15), at(2026, 3, 15) },
        { "week not after today", DateTimeSelectionType::week, at(2026, 3, 11, 10, 15), true, false,
          at(2026, 3, 9, 10, 15), at(2026, 3, 10) },
        { "month", DateTimeSelectionType::month, at(2026, 2, 14, 8, 0), false, false, at(2026, 2, 1),
          at(2026, 2, 28) },
        { "month not after today", DateTimeSelectionType::month, at(2026, 3, 2, 8, 0), true, false,
          at(2026, 3, 1), at(2026, 3, 10) },
        // A shown date past the last accepted day: the end lies before the start.
        { "week after today", DateTimeSelectionType::week, at(2026, 3, 20, 8, 0), true, false,
          at(2026, 3, 16, 8, 0), at(2026, 3, 10) },
        { "every day rejected", DateTimeSelectionType::week, at(2026, 3, 20, 8, 0), false, true, {}, {} },
    };
    for (const RangeCase &c : cases) {
        std::function<bool(const QDateTime &)> predicate;
        if (c.notAfterToday)
            predicate = notAfterToday;
        // Comes second and so wins if a case sets both flags.
        if (c.rejectAll)
            predicate = none;
        const DateTimeSelectionBody::Range range =
            DateTimeSelectionBody::rangeOf(c.shown, c.type, predicate, 0);
        EXPECT_EQ(range.start, c.start) << c.name;
        EXPECT_EQ(range.end, c.end) << c.name;
    }
}

// The first flag of a band rounds its leading side, the second its trailing side; no band at all
// means the day lies outside the range. Sunday 1 March has both, being the start of the range and
// the last day of a Monday week. Wednesday the 4th has neither.
TEST_F(DateTimePickerTest, TheBandRoundsAtTheRangeEndsAndTheWeekEndsAndIsNotDrawnBackwards)
{
    CalendarDayGrid::Choice choice { .rangeStart = at(2026, 3, 1), .rangeEnd = at(2026, 3, 10) };
    // Captures the choice by reference, so the calls after the new start below see the range from
    // the 16th back to the 10th. That range gives no band, neither between its ends nor on the
    // start itself.
    const auto band = [&](int day, int firstDayOfWeek = 0) {
        return CalendarDayGrid::bandOf(choice, firstDayOfWeek, at(2026, 3, day));
    };
    EXPECT_EQ(band(1), (CalendarDayCell::Band { true, true })); // the start, a Sunday
    EXPECT_EQ(band(2), (CalendarDayCell::Band { true, false })); // a Monday
    EXPECT_EQ(band(4), (CalendarDayCell::Band { false, false }));
    EXPECT_EQ(band(10), (CalendarDayCell::Band { false, true })); // the end
    EXPECT_FALSE(band(11));
    EXPECT_EQ(band(7, 6), (CalendarDayCell::Band { false, true })); // Saturday ends a Sunday week
    choice.rangeStart = at(2026, 3, 16, 8, 0); // keeps its time: rounds only at a week start
    EXPECT_FALSE(band(12));
    EXPECT_FALSE(band(16));
}

// The chosen Wednesday loses its circle and the band covers its whole week, Monday the 9th to
// Sunday the 15th; the next Monday is already outside.
TEST_F(DateTimePickerTest, AWeekPickerDrawsTheBandInsteadOfTheCircle)
{
    DateTimeDialogOptions options;
    options.selectionType = DateTimeSelectionType::week;
    DateTimeSelectionScreen *screen = open(at(2026, 3, 11, 10, 15), options);
    EXPECT_FALSE(cellOf(screen, QDate(2026, 3, 11))->isSelected());
    for (int day = 9; day <= 15; ++day)
        EXPECT_TRUE(cellOf(screen, QDate(2026, 3, day))->band()) << day;
    EXPECT_FALSE(cellOf(screen, QDate(2026, 3, 16))->band());
}

// `months` selects the buttons to press: 1 is one step forward of the month box, -12 one step back
// of the year box, and 12 a step back followed by two forward, one year on in total.
struct StepCase
{
    const char *name;
    QDateTime from;
    int months;
    QDateTime to;
};

// 31 January plus a month becomes 29 February in 2024 and 28 February in 2026, with the time kept.
// Steps past December 2099 or before January 1900 change nothing.
TEST_F(DateTimePickerTest, StepsMoveTheChoiceToTheSameDayCutToTheMonthAndStopAtTheCalendarsEnds)
{
    const QList<StepCase> cases = {
        { "31 January", at(2024, 1, 31, 10, 5), 1, at(2024, 2, 29, 10, 5) },
        { "31 January 2026", at(2026, 1, 31, 10, 5), 1, at(2026, 2, 28, 10, 5) },
        { "29 February and a year", at(2024, 2, 29, 23, 59), 12, at(2025, 2, 28, 23, 59) },
        { "after 2099", at(2099, 12, 15, 8, 0), 1, at(2099, 12, 15, 8, 0) },
        { "before 1900", at(1900, 1, 10, 8, 0), -12, at(1900, 1, 10, 8, 0) },
    };
    for (const StepCase &c : cases) {
        DateTimeSelectionScreen *screen = open(c.from);
        CalendarWidget *calendar = screen->body()->calendar();
        if (c.months == 1)
            calendar->monthBox()->stepForward();
        else
            calendar->yearBox()->stepBack();
        if (c.months == 12) {
            calendar->yearBox()->stepForward();
            calendar->yearBox()->stepForward();
        }
        EXPECT_EQ(screen->bloc()->state().dateTime, c.to) << c.name;
        // The focused date has to move with the choice, or the grid would stay on a month without
        // the chosen day.
        EXPECT_EQ(screen->bloc()->state().focusedDate, c.to) << c.name;
        RootNavigator::of(window.window())->pop();
        QCoreApplication::processEvents();
    }
}

TEST_F(DateTimePickerTest, TurningTheWheelOverTheGridPagesToTheNextMonth)
{
    DateTimeSelectionScreen *screen = open(at(2025, 12, 20, 7, 30));
    CalendarWidget *calendar = screen->body()->calendar();
    QWidget *grid = calendar->grid();
    const QPointF inside(grid->width() / 2.0, grid->height() / 2.0);
    // An angle delta of -120 is one notch of an ordinary wheel towards the user. sendEvent
    // delivers it before returning, so the state can be checked right away.
    QWheelEvent wheel(inside, grid->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid, &wheel);
    EXPECT_EQ(screen->bloc()->state().dateTime, at(2026, 1, 20, 7, 30));
    // Compared with the widget's own title function, so the check does not depend on the language
    // of the month names.
    EXPECT_EQ(calendar->monthBox()->title(), CalendarWidget::monthTitle(at(2026, 1, 1)));
    EXPECT_EQ(calendar->yearBox()->title(), QStringLiteral("2026"));
}

// The predicate accepts Monday to Friday. From Friday the 13th the right key passes the weekend
// and lands on Monday the 16th; the up key then goes back a week to the 9th.
TEST_F(DateTimePickerTest, RejectedDaysAreInertTheKeysPassThemAndDoneWaitsForAnAcceptedDay)
{
    DateTimeDialogOptions options;
    options.enabledDayPredicate = [](const QDateTime &day) { return DateTimeExt::weekday(day) <= 5; };
    DateTimeSelectionScreen *screen = open(at(2026, 3, 13, 9, 0), options); // a Friday
    CalendarDayCell *saturday = cellOf(screen, QDate(2026, 3, 14));
    EXPECT_FALSE(saturday->isSelectable());
    QTest::mouseClick(saturday, Qt::LeftButton);
    EXPECT_EQ(screen->bloc()->state().dateTime, at(2026, 3, 13, 9, 0));

    CalendarWidget *calendar = screen->body()->calendar();
    calendar->setFocus();
    QTest::keyClick(calendar, Qt::Key_Right);
    EXPECT_EQ(screen->bloc()->state().dateTime, at(2026, 3, 16, 9, 0));
    QTest::keyClick(calendar, Qt::Key_Up);
    EXPECT_EQ(screen->bloc()->state().dateTime, at(2026, 3, 9, 9, 0));

    // A month step may land on a rejected day (9 May is a Saturday): Done waits.
    QTest::keyClick(calendar, Qt::Key_PageDown);
    // 9 March goes to 9 April, a Thursday, and then to 9 May. Paging does not look for an accepted
    // day as the arrow keys do.
    QTest::keyClick(calendar, Qt::Key_PageDown);
    EXPECT_EQ(screen->bloc()->state().dateTime, at(2026, 5, 9, 9, 0));
    EXPECT_FALSE(screen->body()->doneButton()->isButtonEnabled());
    // Return in the calendar acts as Done, so it must respect the disabled state too: nothing is
    // reported until Monday the 11th is clicked.
    QTest::keyClick(calendar, Qt::Key_Return);
    EXPECT_TRUE(results.isEmpty());
    QTest::mouseClick(cellOf(screen, QDate(2026, 5, 11)), Qt::LeftButton);
    QTest::keyClick(calendar, Qt::Key_Return);
    EXPECT_EQ(results, (QList<std::optional<QDateTime>> { at(2026, 5, 11, 9, 0) }));
}

// The colour of a dot depends on where its day lies relative to the fixed today: the 9th is past,
// the 10th today, the 11th still to come. The unmarked 12th has none.
TEST_F(DateTimePickerTest, MarkerDotsByDayAndNoneWhenTurnedOff)
{
    markedDays = { at(2026, 3, 9), at(2026, 3, 10), at(2026, 3, 11) };
    DateTimeSelectionScreen *screen = open(at(2026, 3, 10, 9, 0));
    ASSERT_TRUE(waitUntil([&] { return cellOf(screen, QDate(2026, 3, 10))->marker().has_value(); }));
    const AppColors &colors = ThemeHolder::of(screen).appColors;
    EXPECT_EQ(cellOf(screen, QDate(2026, 3, 9))->marker(), colors.destructiveColor);
    EXPECT_EQ(cellOf(screen, QDate(2026, 3, 10))->marker(), colors.accentColor);
    EXPECT_EQ(cellOf(screen, QDate(2026, 3, 11))->marker(), QColor::fromRgba(0xFF8E8E93));
    EXPECT_FALSE(cellOf(screen, QDate(2026, 3, 12))->marker());
    EXPECT_EQ(reads, 1);
    RootNavigator::of(window.window())->pop();
    QCoreApplication::processEvents();

    DateTimeDialogOptions options;
    options.showIndicators = false;
    screen = open(at(2026, 3, 10, 9, 0), options);
    // Gives an unwanted read time to show itself; without the wait the checks below could pass too
    // early.
    QTest::qWait(20);
    EXPECT_FALSE(cellOf(screen, QDate(2026, 3, 10))->marker());
    EXPECT_EQ(reads, 1);
}

// Here the first callback gets the picker along with the value, and the second may wrap the picker
// or tie objects to its route before it is shown. The minute 37 comes back unchanged: only a
// picker opened without a date cuts it to tens.
TEST_F(DateTimePickerTest, TheAnchoredPickerSitsUnderItsControlAndHandsItselfToTheCaller)
{
    QWidget *shownPicker = nullptr;
    QList<std::optional<QDateTime>> chosen;
    QObject *parented = nullptr;
    auto popup = showAlignedDateTimeDialog(
        opener, at(2026, 3, 5, 14, 37),
        [&](QWidget *picker, std::optional<QDateTime> value) {
            shownPicker = picker;
            chosen.append(value);
        },
        [&](OverlayRoute *route, QWidget *picker) {
            parented = new QObject(route); // lives as long as the popup
            return picker;
        },
        services);
    QCoreApplication::processEvents();
    auto *screen = shownScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isDialog());
    EXPECT_NE(screen->findChild<RoundedPopup *>(), nullptr);
    const QPoint openerBottom = opener->mapTo(window.window(), QPoint(opener->width() / 2, opener->height()));
    // The shadow's room lies around the placed box.
    const QRect placed = QRect(screen->mapTo(window.window(), QPoint(0, 0)), screen->size())
                             .marginsRemoved(alignedDialogOuterMargins(screen));
    // A rectangle's centre is a whole pixel, so two centred widths may differ by one.
    EXPECT_LE(std::abs(placed.center().x() - openerBottom.x()), 1);
    EXPECT_EQ(placed.top(), openerBottom.y());

    QTest::mouseClick(screen->body()->doneButton(), Qt::LeftButton);
    EXPECT_EQ(shownPicker, screen);
    EXPECT_EQ(chosen, (QList<std::optional<QDateTime>> { at(2026, 3, 5, 14, 37) }));
    await(std::move(popup));
    QPointer<QObject> guard(parented);
    EXPECT_TRUE(waitUntil([&] {
        // Objects released with deleteLater() may wait for an outer event loop that a test never
        // returns to, so the pending deletions are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
}

} // namespace
