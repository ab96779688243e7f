/*
 * Checks two ways of entering a time. DTimeEditor has an hour and a minute box, with an AM/PM
 * switch on the 12-hour clock, and is driven by keys, wheel events and clicks; TimeWheelPicker
 * offers wheels of fixed values. Both get a callback at construction, and the tests record the
 * times it receives, so a step can be judged by the text shown and by what was reported. Several
 * cases expect silence: a step past the end of a range, padding, a time set from code, or a sheet
 * closed untouched.
 */
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/desktop/d_time_editor.h"
#include "core/presentation/desktop/time_editor_box.h"
#include "core/presentation/desktop/time_wheel.h"
#include "core/presentation/desktop/time_wheel_picker.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// All times lie on one fixed day, so a report that slipped to another date would fail the
// comparison too.
QDateTime timeAt(int hour, int minute, int second = 0)
{
    return DateTimeExt::fromLocalFields(2026, 3, 10, hour, minute, second);
}

// Sends the event straight to the widget, which has handled it by the time this returns. The delta
// is vertical and in Qt's units, where 120 is one notch of a common mouse wheel and a positive
// value turns it up.
void wheel(QWidget *widget, int delta)
{
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

class TimeEditorTest : public ::testing::Test
{
protected:
    // Every editor made in a test appends to the same list, so a test clears reports before it
    // makes a second editor.
    DTimeEditor *make(QDateTime time, bool use24Hour)
    {
        auto *editor =
            window.add(new DTimeEditor(time, use24Hour, [this](const QDateTime &t) { reports.append(t); }));
        return editor;
    }

    TestWindow window;
    QList<QDateTime> reports;
};

TEST_F(TimeEditorTest, AMinuteDigitStartsOverAndIsPaddedAfterASecond)
{
    DTimeEditor *editor = make(timeAt(14, 5, 30), true);
    TimeEditorBox *minute = editor->minuteBox();
    EXPECT_EQ(minute->text(), QStringLiteral("05"));
    minute->setFocus();
    // The box already shows two digits, so the first key starts over and is reported at once as
    // minute 3. The second key joins it to 37. The seconds stay at 30 in both reports.
    QTest::keyClick(minute, Qt::Key_3);
    EXPECT_EQ(minute->text(), QStringLiteral("3"));
    QTest::keyClick(minute, Qt::Key_7);
    EXPECT_EQ(minute->text(), QStringLiteral("37"));
    EXPECT_EQ(reports, (QList<QDateTime> { timeAt(14, 3, 30), timeAt(14, 37, 30) }));

    // 37 is full again, so this key starts over instead of extending it. It makes the third
    // report, and the padding to 03 must not add a fourth.
    QTest::keyClick(minute, Qt::Key_3);
    EXPECT_EQ(minute->text(), QStringLiteral("3"));
    EXPECT_TRUE(waitUntil([&] { return minute->text() == QStringLiteral("03"); }, 3000));
    EXPECT_EQ(reports.size(), 3); // padding reports nothing new

    // Backspace deletes nothing; a typed "0" then "5" keeps the zero.
    QTest::keyClick(minute, Qt::Key_Backspace);
    EXPECT_EQ(minute->text(), QStringLiteral("03"));
    QTest::keyClick(minute, Qt::Key_0);
    QTest::keyClick(minute, Qt::Key_5);
    EXPECT_EQ(minute->text(), QStringLiteral("05"));
    EXPECT_EQ(reports.last(), timeAt(14, 5, 30));
}

TEST_F(TimeEditorTest, TwoDigitsOutOfRangeKeepTheSecondWhenTheBoxCanShowIt)
{
    DTimeEditor *editor = make(timeAt(3, 0), true);
    TimeEditorBox *hour = editor->hourBox();
    hour->setFocus();
    // A single digit on show is extended by the next key, but 39 is no hour, so the 9 is kept
    // alone and 9:00 is the one report.
    QTest::keyClick(hour, Qt::Key_9);
    EXPECT_EQ(hour->text(), QStringLiteral("9"));
    EXPECT_EQ(reports, QList<QDateTime> { timeAt(9, 0) });

    // On the 12-hour clock "30" would leave 0, which the box cannot show: 3 stays.
    reports.clear();
    DTimeEditor *twelve = make(timeAt(3, 0), false);
    twelve->hourBox()->setFocus();
    QTest::keyClick(twelve->hourBox(), Qt::Key_0);
    EXPECT_EQ(twelve->hourBox()->text(), QStringLiteral("3"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TimeEditorTest, TheWheelAndTheArrowsStepAFocusedBoxWithoutWrapping)
{
    DTimeEditor *editor = make(timeAt(1, 0), false);
    TimeEditorBox *minute = editor->minuteBox();
    TimeEditorBox *hour = editor->hourBox();
    wheel(minute, 120); // not focused: nothing
    EXPECT_EQ(minute->text(), QStringLiteral("00"));
    minute->setFocus();
    // At 00 a step down stays put instead of going round to 59.
    wheel(minute, -120);
    EXPECT_EQ(minute->text(), QStringLiteral("00"));
    wheel(minute, 120);
    EXPECT_EQ(minute->text(), QStringLiteral("01"));
    QTest::keyClick(minute, Qt::Key_Up);
    EXPECT_EQ(minute->text(), QStringLiteral("02"));
    hour->setFocus();
    wheel(hour, -120); // 0 is below the 12-hour minimum
    EXPECT_EQ(hour->text(), QStringLiteral("1"));
    // The two steps that changed the minute were reported; the three that had no effect left no
    // trace.
    EXPECT_EQ(reports, (QList<QDateTime> { timeAt(1, 1), timeAt(1, 2) }));

    reports.clear();
    DTimeEditor *late = make(timeAt(23, 59), true);
    late->minuteBox()->setFocus();
    // At the upper end the minute neither wraps to 00 nor carries into the hour, and hour 23 does
    // not go on to 0.
    wheel(late->minuteBox(), 120);
    late->hourBox()->setFocus();
    QTest::keyClick(late->hourBox(), Qt::Key_Up);
    EXPECT_EQ(late->time(), timeAt(23, 59));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TimeEditorTest, TheTwelveHourClockMovesTheHourFieldByTwelve)
{
    DTimeEditor *editor = make(timeAt(9, 30), false);
    ASSERT_NE(editor->amPmSwitch(), nullptr);
    EXPECT_TRUE(editor->amPmSwitch()->isAm());
    // The click position decides which arrow is hit, so it depends on the layout of the switch.
    // Going from AM to PM turns 9:30 into 21:30 while the hour box keeps its 9.
    QTest::mouseClick(editor->amPmSwitch(), Qt::LeftButton, {}, QPoint(24, 3)); // the up arrow
    EXPECT_EQ(reports, QList<QDateTime> { timeAt(21, 30) });
    EXPECT_EQ(editor->hourBox()->text(), QStringLiteral("9"));

    reports.clear();
    DTimeEditor *noon = make(timeAt(1, 15), false);
    noon->hourBox()->setFocus();
    // The 1 on show and the typed 2 join to 12. The switch still says AM, where 12 means hour 0,
    // so the report is 0:15 and not 12:15.
    QTest::keyClicks(noon->hourBox(), QStringLiteral("2"));
    EXPECT_EQ(noon->hourBox()->text(), QStringLiteral("12"));
    EXPECT_EQ(reports, QList<QDateTime> { timeAt(0, 15) }); // 12 AM
    QTest::mouseClick(noon->amPmSwitch(), Qt::LeftButton, {}, QPoint(24, 50)); // the down arrow
    EXPECT_EQ(reports.last(), timeAt(12, 15));
}

TEST_F(TimeEditorTest, SetTimeShowsAnotherTimeUnreportedAndKeepsTheFocus)
{
    DTimeEditor *editor = make(timeAt(9, 30), true);
    editor->minuteBox()->setFocus();
    // A report here would send the caller's own change back to it. The focus must survive as well,
    // or a time set from outside would interrupt someone typing.
    editor->setTime(timeAt(17, 4, 45));
    EXPECT_EQ(editor->hourBox()->text(), QStringLiteral("17"));
    EXPECT_EQ(editor->minuteBox()->text(), QStringLiteral("04"));
    EXPECT_TRUE(editor->minuteBox()->hasFocus());
    EXPECT_TRUE(reports.isEmpty());
}

TEST(TimeWheelTest, MinutesInStepsOfTheIntervalAndEveryTurnReported)
{
    QList<QDateTime> reports;
    const auto record = [&reports](const QDateTime &t) { reports.append(t); };
    // Steps of five give twelve values, 00 to 55. Minute 37 is shown as 35, yet the start time is
    // not reported as changed until a wheel turns.
    TimeWheelPicker five(timeAt(14, 37, 20), true, 5, record);
    EXPECT_EQ(five.minuteWheel()->values().size(), 12);
    EXPECT_EQ(five.minuteWheel()->values().first(), QStringLiteral("00"));
    EXPECT_EQ(five.minuteWheel()->values().last(), QStringLiteral("55"));
    EXPECT_EQ(five.minuteWheel()->currentValue(), QStringLiteral("35")); // the step below
    EXPECT_EQ(five.hourWheel()->currentValue(), QStringLiteral("14"));
    EXPECT_TRUE(reports.isEmpty());
    // One step from the 35 on show gives 40. The 20 seconds of the start time are dropped from the
    // report.
    five.minuteWheel()->turn(1);
    EXPECT_EQ(reports, QList<QDateTime> { timeAt(14, 40) });
    // Five steps from 40 would be 65, so the wheel ends at its last value instead of wrapping.
    five.minuteWheel()->turn(5); // stops at 55
    EXPECT_EQ(reports.last(), timeAt(14, 55));

    // Seven does not divide 60, so the wheel offers all sixty minutes instead of uneven steps.
    TimeWheelPicker seven(timeAt(14, 37), true, 7, record);
    EXPECT_EQ(seven.minuteWheel()->values().size(), 60);

    reports.clear();
    // Hour 0 is shown as 12 AM, and turning the last wheel to PM makes it hour 12.
    TimeWheelPicker twelve(timeAt(0, 5), false, 1, record);
    EXPECT_EQ(twelve.hourWheel()->currentValue(), QStringLiteral("12"));
    EXPECT_EQ(twelve.amPmWheel()->currentValue(), QStringLiteral("AM"));
    twelve.amPmWheel()->turn(1);
    EXPECT_EQ(reports, QList<QDateTime> { timeAt(12, 5) });
}

TEST(TimeWheelTest, TheSheetClosesWithoutAReportWhenNothingTurned)
{
    TestWindow window;
    QList<QDateTime> reports;
    qvShowTimePicker(
        window.window(), timeAt(8, 0), [&reports](const QDateTime &t) { reports.append(t); }, true, 5);
    QCoreApplication::processEvents();
    RootNavigator *navigator = RootNavigator::of(window.window());
    ASSERT_TRUE(navigator->canPop());
    auto *picker = navigator->topRoute()->findChild<TimeWheelPicker *>();
    ASSERT_NE(picker, nullptr);
    // The picker must lie inside the test window, not in a window of its own.
    EXPECT_TRUE(waitUntil([&] { return picker->window() == window.window() && picker->isVisible(); }));
    // A click beside the sheet closes it.
    QTest::mouseClick(navigator->topRoute(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(navigator->canPop());
    // The start time of 8:00 is not handed back as if it had been picked.
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
