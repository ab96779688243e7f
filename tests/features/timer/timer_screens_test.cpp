/*
 * Puts the timer widgets on screen with working blocs behind them and checks both ends: the texts
 * the widgets show and the timings in the store. Input goes in as a mouse click or an event, the
 * test waits until its effect is visible in the state, and then reads the widgets. Both tests also
 * save a picture into the screenshot folder.
 */
#include "core/presentation/widgets/rounded_button.h"
#include "features/shared/timer/time_tracker_header.h"
#include "features/shared/timer/time_tracker_section_bloc.h"
#include "features/shared/timer/timings_view_bloc.h"
#include "features/timer/time_tracker_section.h"
#include "features/timer/timings_view_screen.h"
#include "support/timer_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

using testing_support::waitUntil;

class TimerScreensTest : public TimerTest
{
protected:
    static void shoot(QWidget &widget, const QString &name)
    {
        widget.resize(420, widget.sizeHint().height() + 40);
        widget.show();
        // Handles the pending show and layout events first, so that the grab sees the laid-out
        // widget.
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
};

TEST_F(TimerScreensTest, CardStartsAndStopsFromItsButton)
{
    const QVTask task = storedTask(this->task("Write the report"), "vorn_box");
    timing(task, at(5, 9), at(5, 10, 15));
    // Declared before the section, which keeps a pointer to it, so that the bloc is destroyed
    // last.
    TimeTrackerSectionBloc bloc(services, QVObjectType::task, task.uuid);
    bool opened = false;
    TimeTrackerSection section(&bloc, [&](bool, std::function<void()>) { opened = true; });
    bloc.add(TTRequestDataEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    TimeTrackerHeader *header = section.header();
    EXPECT_EQ(header->todayText(), "01:15:00");
    EXPECT_TRUE(header->sessionText().contains("01:15:00"));
    EXPECT_EQ(header->button()->title(), "Start");

    QTest::mouseClick(header->button(), Qt::LeftButton, {}, header->button()->rect().center());
    // State and store are awaited together, because the button's title is read next and a second
    // click must find the timing stored.
    ASSERT_TRUE(waitUntil([&] { return bloc.state().isActive && running().size() == 1; }));
    EXPECT_EQ(header->button()->title(), "Stop");
    Clock::setFixed(now().addSecs(42));
    // The bloc may still be loading after the start, so the tick is sent once it is idle; 42
    // seconds have passed since the click by then.
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    bloc.add(TTTimerTickEvent {});
    EXPECT_TRUE(header->sessionText().contains("00:00:42"));
    shoot(section, "time_card.png");

    QTest::mouseClick(header->button(), Qt::LeftButton, {}, header->button()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !bloc.state().isActive && running().isEmpty(); }));
    section.openTimings();
    EXPECT_TRUE(opened);
    bloc.close();
}

TEST_F(TimerScreensTest, TimingsPageLoadsOnceTheCardFoundTheRunningTiming)
{
    const QVTask task = storedTask(this->task("Write the report"), "vorn_box");
    timing(task, at(4, 16), at(4, 17, 30));
    timing(task, at(5, 9), at(5, 10, 15));
    // Still running, so with the one from 9:00 today has two timings and yesterday one: three rows
    // under two day headers.
    timing(task, at(5, 11, 20));
    ObjectInfo info(task.uuid, task.title, QStringLiteral("Chapter three and the appendix"));
    TimingsViewScreen screen(services, {}, info, true);
    ASSERT_TRUE(waitUntil([&] { return screen.listBloc()->state().items.size() == 3; }));
    // Checked without a further wait: once the list is filled, the card must already know of the
    // running timing.
    ASSERT_TRUE(screen.cardBloc()->state().isActive);
    const QList<QLabel *> headers = screen.findChildren<QLabel *>("dayTitle");
    ASSERT_EQ(headers.size(), 2);
    EXPECT_TRUE(headers.first()->text().contains("Today"));
    EXPECT_TRUE(headers.last()->text().contains("Yesterday"));
    shoot(screen, "timings_page.png");

    // Stopping from the page's card reloads the list.
    screen.cardBloc()->add(TTStoppedEvent {});
    // The running timing is the first row and stays first once stopped, as its stop at noon is the
    // latest. A stop value there shows that the list was read again.
    ASSERT_TRUE(waitUntil([&] { return screen.listBloc()->state().items.first().stop.has_value(); }));
}
