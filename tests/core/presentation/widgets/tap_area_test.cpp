/*
 * Feeds TapArea mouse, keyboard and screen reader input and checks when its actions run, how it
 * dims and how it presents itself. Many tests build the area with makeArea, whose callbacks count
 * into a Recorder on the test's stack. Actions run after a delay, so the tests use waitUntil for
 * what has to happen and settle before checking that nothing more did.
 */
#include "core/presentation/widgets/tap_area.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"
#include "support/window_input.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

using testing_support::settle;
using testing_support::waitUntil;

// Collects what the callbacks of an area report. firstTapAt is -1 until the first tap and then
// holds the clock's milliseconds, so a test that reads it has to start the clock before that tap
// arrives.
struct Recorder
{
    int taps = 0;
    int doubleTaps = 0;
    qint64 firstTapAt = -1;
    QElapsedTimer clock;
};

// The callbacks hold the recorder by reference, so it has to outlive the area and also any action
// still pending. Without withTap the area has no tap action, which gives the inert areas of the
// focus and accessibility tests.
TapArea *makeArea(TestWindow &window, Recorder &recorder, bool withTap = true, bool withDoubleTap = false)
{
    auto *area = window.add(new TapArea(new QLabel(QStringLiteral("tap me"))));
    area->setHitTestBehavior(HitTestBehavior::opaque);
    if (withTap) {
        area->setOnTap([&recorder] {
            // The count is compared before it goes up, so only the tap that finds 0 stores its
            // time; later taps leave firstTapAt alone.
            if (recorder.taps++ == 0)
                recorder.firstTapAt = recorder.clock.elapsed();
        });
    }
    if (withDoubleTap)
        area->setOnDoubleTap([&recorder] { ++recorder.doubleTaps; });
    return area;
}

TEST(TapAreaTest, TapDimsTheChildAndRunsTheActionOnceAfterTheDelay)
{
    TestWindow window;
    Recorder recorder;
    TapArea *area = makeArea(window, recorder);

    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(area->targetOpacity(), TapArea::pressedOpacity);
    // Started before the release, so that the measured time covers the whole delay that follows
    // it.
    recorder.clock.start();
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorder.taps, 0); // not at once

    ASSERT_TRUE(waitUntil([&] { return recorder.taps == 1; }, 3000));
    // The 5 ms of slack allow for a timer that fires slightly early.
    EXPECT_GE(recorder.firstTapAt, TapArea::tapDelayMs - 5);
    EXPECT_TRUE(waitUntil([&] { return area->targetOpacity() == 1.0; }, 3000));
    // Gives a second, unwanted run of the action time to show up before the count is checked
    // again.
    ASSERT_TRUE(settle());
    EXPECT_EQ(recorder.taps, 1);
}

TEST(TapAreaTest, LongPressStaysDimmedAndStillTapsOnRelease)
{
    TestWindow window;
    Recorder recorder;
    TapArea *area = makeArea(window, recorder);

    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(settle()); // whatever the press set off has run
    EXPECT_DOUBLE_EQ(area->targetOpacity(), TapArea::pressedOpacity);
    EXPECT_EQ(recorder.taps, 0);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(waitUntil([&] { return recorder.taps == 1; }, 3000));
}

TEST(TapAreaTest, DraggingAwayCancelsTheTapAndRestoresTheOpacity)
{
    TestWindow window;
    Recorder recorder;
    TapArea *area = makeArea(window, recorder);

    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer moves 50 pixels with the button held, and the release comes at the new place, so
    // the press no longer counts as a tap.
    QTest::mouseMove(area, QPoint(60, 10));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_TRUE(waitUntil([&] { return area->targetOpacity() == 1.0; }, 3000));
    ASSERT_TRUE(settle());
    EXPECT_EQ(recorder.taps, 0);
}

TEST(TapAreaTest, DoubleTapRunsOnlyTheDoubleTapActionAndASingleTapWaitsForTheInterval)
{
    TestWindow window;
    Recorder recorder;
    TapArea *area = makeArea(window, recorder, true, true);

    // Two clicks at one point with no pause between them fall within the double-tap interval.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorder.doubleTaps, 1); // at once
    // Neither of the two clicks may leave a late single tap behind, so the count is read only
    // after settling.
    ASSERT_TRUE(settle());
    EXPECT_EQ(recorder.taps, 0);

    recorder.clock.start();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return recorder.taps == 1; }, 3000));
    // The double tap left taps at 0, so this lone click is the one that sets firstTapAt. It has to
    // wait out the double-tap interval, to be sure that no second click follows, and then the
    // usual tap delay, so the two times add up.
    EXPECT_GE(recorder.firstTapAt, TapArea::doubleTapTimeoutMs + TapArea::tapDelayMs - 10);
    EXPECT_EQ(recorder.doubleTaps, 1);
}

TEST(TapAreaTest, WithoutATapActionTheAreaIgnoresDoubleTapsAndPassesClicksOn)
{
    TestWindow window;
    Recorder recorder;
    auto *outer = window.add(new TapArea(new TapArea(new QLabel(QStringLiteral("inner")))));
    outer->setHitTestBehavior(HitTestBehavior::opaque);
    outer->setOnTap([&recorder] { ++recorder.taps; });
    auto *inner = qobject_cast<TapArea *>(outer->child());
    // The inner area gets a double-tap action but no tap action, which is the case under test.
    inner->setOnDoubleTap([&recorder] { ++recorder.doubleTaps; });

    QTest::mouseClick(inner->child(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(inner->child(), Qt::LeftButton, {}, QPoint(5, 5));
    // At least one tap is asked for, not an exact number, so the test leaves open how many taps
    // the outer area makes of a click followed by a double click.
    EXPECT_TRUE(waitUntil([&] { return recorder.taps >= 1; }, 3000)); // the clicks went on to the outer area
    EXPECT_EQ(recorder.doubleTaps, 0);
    EXPECT_DOUBLE_EQ(inner->targetOpacity(), 1.0);
}

TEST(TapAreaTest, TheDelayedActionRunsEvenWhenTheAreaIsGone)
{
    TestWindow window;
    Recorder recorder;
    QPointer<TapArea> area = makeArea(window, recorder);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 10));
    // The area goes while its tap is still waiting for the delay. The callback touches only the
    // recorder, so it can run without the area.
    delete area;
    EXPECT_TRUE(waitUntil([&] { return recorder.taps == 1; }, 3000));
}

TEST(TapAreaTest, TabReachesOnlyAreasWithAnActionAndSpaceOrEnterTapsThem)
{
    TestWindow window;
    Recorder recorder;
    TapArea *inert = makeArea(window, recorder, false);
    TapArea *area = makeArea(window, recorder);
    // Looks the ring up by its class name, so the test needs no declaration of that class. Gives
    // null when the area has no such child.
    const auto focusRing = [](TapArea *tapArea) {
        for (QWidget *child : tapArea->findChildren<QWidget *>())
            if (child->inherits("FocusRing"))
                return child;
        return static_cast<QWidget *>(nullptr);
    };

    // A click does not take the focus; Tab does, past the inert area, and shows the ring.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 10));
    // The pending tap has to be counted here: the totals in the table below start from this 1.
    ASSERT_TRUE(waitUntil([&] { return recorder.taps == 1; }));
    EXPECT_FALSE(area->hasFocus());
    // The inert area was added first, so Tab from the window would reach it before the other one
    // if it accepted the focus.
    window.window()->setFocus();
    QTest::keyClick(window.window(), Qt::Key_Tab);
    EXPECT_TRUE(area->hasFocus());
    EXPECT_FALSE(inert->hasFocus());
    ASSERT_TRUE(focusRing(area));
    EXPECT_TRUE(focusRing(area)->isVisible());

    // Each activation key taps once, after the same delay and with the same feedback as a click;
    // held keys repeat nothing, other keys do nothing.
    const struct
    {
        Qt::Key key;
        // The running total once the key is done: the click made it 1, Space makes it 2, Return 3
        // and Enter 4, and A leaves it at 4.
        int taps;
    } cases[] = { { Qt::Key_Space, 2 }, { Qt::Key_Return, 3 }, { Qt::Key_Enter, 4 }, { Qt::Key_A, 4 } };
    for (const auto &c : cases) {
        QTest::keyPress(area, c.key);
        QTest::keyPress(area, c.key); // a second press while held changes nothing
        if (c.key != Qt::Key_A)
            EXPECT_DOUBLE_EQ(area->targetOpacity(), TapArea::pressedOpacity);
        QTest::keyRelease(area, c.key);
        // Right after the release an activation key is still one short of its total, 1 instead of
        // 2 for Space. A adds nothing, so nothing is subtracted for it.
        EXPECT_EQ(recorder.taps, c.taps - (c.key == Qt::Key_A ? 0 : 1)) << "not at once";
        ASSERT_TRUE(settle());
        EXPECT_EQ(recorder.taps, c.taps) << QKeySequence(c.key).toString().toStdString();
    }
    area->clearFocus();
    EXPECT_FALSE(focusRing(area)->isVisible());
}

TEST(TapAreaTest, ScreenReadersSeeAButtonNamedByItsNameTooltipOrText)
{
    TestWindow window;
    Recorder recorder;
    TapArea *labelled = makeArea(window, recorder);
    // A child without text leaves the tooltip as the source of the name.
    TapArea *tooltip = window.add(new TapArea(new QWidget));
    tooltip->setOnTap([] {});
    tooltip->setToolTip(QStringLiteral("Settings"));
    TapArea *named = window.add(new TapArea(new QLabel(QStringLiteral("ignored"))));
    named->setOnTap([] {});
    named->setAccessibleName(QStringLiteral("Complete"));
    // Setting a checked state is what makes this area a check box in the table below instead of a
    // button.
    named->setAccessibleChecked(true);
    TapArea *inert = makeArea(window, recorder, false);

    const struct
    {
        TapArea *area;
        const char *name;
        QAccessible::Role role;
    } cases[] = { { labelled, "tap me", QAccessible::Button },
                  { tooltip, "Settings", QAccessible::Button },
                  { named, "Complete", QAccessible::CheckBox },
                  { inert, "tap me", QAccessible::Grouping } };
    for (const auto &c : cases) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(c.area);
        ASSERT_TRUE(accessible) << c.name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(accessible->role(), c.role) << c.name;
    }
    QAccessibleInterface *check = QAccessible::queryAccessibleInterface(named);
    EXPECT_TRUE(check->state().checkable);
    EXPECT_TRUE(check->state().checked);

    // The press action of a screen reader taps like a key.
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(labelled);
    ASSERT_TRUE(button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitUntil([&] { return recorder.taps == 1; }));
}

TEST(TapAreaTest, ALabelInsideKeepsTheTextColourItIsGiven)
{
    // The app's button text differs from the label's own colour, as in the dark theme.
    const QPalette before = QGuiApplication::palette();
    QPalette app = before;
    app.setColor(QPalette::ButtonText, Qt::white);
    QGuiApplication::setPalette(app);

    auto *label = new QLabel(QStringLiteral("MMMM"));
    QFont font = label->font();
    // Large bold letters give many fully covered pixels; the blended ones at their edges may match
    // neither colour test below.
    font.setPixelSize(40);
    font.setBold(true);
    label->setFont(font);
    QPalette own = label->palette();
    own.setColor(QPalette::WindowText, QColor(200, 0, 0));
    label->setPalette(own);
    TestWindow window;
    window.add(new TapArea(label));
    const QImage image = label->grab().toImage();
    QGuiApplication::setPalette(before);

    int red = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The label's (200, 0, 0) passes this test and pure white the next. The condition
            // covers the whole && chain, so a pixel adds 1 or 0.
            red += pixel.red() > 150 && pixel.green() < 60 && pixel.blue() < 60 ? 1 : 0;
            white += pixel.red() > 250 && pixel.green() > 250 && pixel.blue() > 250 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50);
    // White has to stay under a tenth of the red: with 500 red pixels, at most 49 white ones pass.
    EXPECT_LT(white, red / 10);
}

TEST(TapAreaTest, AnAreaReactsOverItsWholeChildEvenWhereTheChildLetsTheMouseThrough)
{
    TestWindow window;
    Recorder recorder;
    // A glyph that ignores the mouse, as the icon buttons have: the area itself takes the click.
    auto *glyph = new QLabel(QStringLiteral("+"));
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setFixedSize(24, 24);
    auto *area = new TapArea(glyph);
    area->setOnTap([&recorder] { ++recorder.taps; });
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->addWidget(area);
    // The stretch keeps the area at the left, so the row has empty space at its right end for the
    // second click.
    layout->addStretch(1);
    window.add(row);
    window_input::click(area);
    EXPECT_TRUE(waitUntil([&] { return recorder.taps == 1; }, 3000));
    // Beside the area nothing taps.
    window_input::click(row, QPoint(row->width() - 5, row->height() / 2));
    // Twice the tap delay, so that a tap wrongly set off by the click would have been counted by
    // now.
    QTest::qWait(TapArea::tapDelayMs * 2);
    EXPECT_EQ(recorder.taps, 1);
}

} // namespace
