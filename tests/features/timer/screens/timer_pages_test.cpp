/*
 * Drives the timer's widgets as a user would, with clicks, keys and drags, next to events added
 * straight to the blocs, and reads back the texts and geometry shown. Tests store their timings
 * first, build a page or panel, then wait for its bloc to go idle before they look at totals.
 * Dialogs and navigation are replaced by callbacks in TimerNavigation that answer at once or
 * record what was asked for. Screenshots are written along the way but not compared with anything.
 * The current time is 12:00 on 5 March 2024.
 */
#include "core/domain/model/qv_folder.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/rounded_button.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/shared/timer/date_item.h"
#include "features/shared/timer/timer_page_stack.h"
#include "features/shared/timer/timing_strip.h"
#include "features/shared/timer/timings_edit_bloc.h"
#include "features/shared/timer/timings_edit_screen.h"
#include "features/timer/active_timing/active_timing_widget.h"
#include "features/timer/active_timing/draggable_timer_panel.h"
#include "features/timer/active_timing/timer_widget.h"
#include "features/timer/time_tracker/time_tracker_body.h"
#include "features/timer/time_tracker/time_tracker_screen.h"
#include "features/timer/timeline/timeline_bloc.h"
#include "features/timer/timeline/timeline_screen.h"
#include "support/timer_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using testing_support::waitUntil;

class TimerPagesTest : public TimerTest
{
protected:
    // Resizes and shows the widget and leaves it that way, so later steps run on a visible widget
    // of this size. The expectation covers only the writing of the image, not its content.
    static void shoot(QWidget &widget, const QString &name, QSize size = QSize(480, 720))
    {
        widget.resize(size);
        widget.show();
        // Past the list's cross-fade and row animations.
        QTest::qWait(700);
        EXPECT_TRUE(widget.grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
    // A week of work: a project in a folder with two tasks, one with a context, and a running task.
    void seed()
    {
        save(object<QVFolder>("Work"));
        QVProject report = object<QVProject>("Quarterly report");
        // Objects from the fixture are found by their title here: the folder "Work" and the
        // context "Office" are referred to by those strings.
        report.parentUuid = QStringLiteral("Work");
        save(report);
        context("Office");
        QVTask write = task("Write the summary");
        write.contextUuids = { "Office" };
        const QVTask written = storedTask(write, "Quarterly report");
        const QVTask charts = storedTask(task("Draw the charts"), "Quarterly report");
        const QVTask mail = storedTask(task("Answer the mail"));
        // The totals in the tests come from these rows. 4 March has 2:30 + 1:15 = 3:45. 5 March
        // has 1:40 + 0:25, plus 0:45 for the timing that runs from 11:15 to noon, which makes
        // 2:50. The week is 6:35.
        timing(written, at(4, 9), at(4, 11, 30));
        timing(charts, at(4, 13), at(4, 14, 15));
        timing(written, at(5, 8), at(5, 9, 40));
        timing(mail, at(5, 10), at(5, 10, 25));
        timing(charts, at(5, 11, 15));
    }
    // Stands in for the date dialog with a coroutine that never suspends, so onSelected has run by
    // the time the call returns. The answer is captured by value because the lambda outlives this
    // function; a counter passed in calls is held by pointer and must live as long as the pickers
    // do.
    static std::shared_ptr<DateTimePickers> pickersAnswering(QDateTime answer, int *calls = nullptr)
    {
        auto pickers = std::make_shared<DateTimePickers>();
        pickers->showDateTimeDialog = [answer, calls](QWidget *, std::optional<QDateTime>,
                                                      DateTimePickers::OnSelected onSelected,
                                                      DateTimeDialogOptions) -> QCoro::Task<> {
            if (calls)
                ++*calls;
            onSelected(answer);
            co_return;
        };
        return pickers;
    }
};

TEST_F(TimerPagesTest, TrackerPagesTicksAndViews)
{
    seed();
    TimeTrackerBloc bloc(services);
    TimerNavigation navigation;
    navigation.pickers = pickersAnswering(at(20, 12, 0, 2));
    // Declared after the bloc it points to, so it is destroyed first.
    TimeTrackerScreen screen(&bloc, navigation);
    TimeTrackerBody *body = screen.body();
    bloc.add(TrackerInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy() && bloc.state().listItems.size() == 7; }));
    EXPECT_EQ(body->summaryText(), "02:50:00");
    EXPECT_EQ(body->titleText(), "Today, 5 March 2024");
    shoot(screen, "time_tracker_day.png");
    ASSERT_TRUE(body->durationBox("Draw the charts"));
    EXPECT_EQ(body->durationBox("Draw the charts")->text(), "00:45:00");

    // A tick changes the running row's box and the total, and builds no row again.
    QPointer<QLabel> box = body->durationBox("Draw the charts");
    QPointer<QLabel> other = body->durationBox("Answer the mail");
    bloc.add(TrackerTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    // A QPointer turns null when its label is destroyed. Both still being set shows that the tick
    // updated the existing rows instead of building new ones.
    ASSERT_TRUE(box && other);
    EXPECT_EQ(box->text(), "00:45:01");
    EXPECT_EQ(other->text(), "00:25:00");
    EXPECT_EQ(body->summaryText(), "02:50:01");

    // No page after today; Left goes back a day, Home returns.
    body->goToPage(10001);
    // Page 10000 is the current period and the last one; lower numbers lie in the past, one day,
    // week or month per page depending on the view.
    EXPECT_EQ(body->page(), 10000);
    QTest::keyClick(body, Qt::Key_Left);
    EXPECT_EQ(body->page(), 9999);
    // The body changes its page at once while the bloc follows later, so the totals are valid only
    // when the bloc reports the same page.
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy() && bloc.state().currentPage == 9999; }));
    EXPECT_EQ(body->summaryText(), "03:45:00");
    EXPECT_EQ(body->titleText(), "Yesterday, 4 March 2024");

    // Week view from an earlier page: both return to the current week.
    bloc.add(TrackerViewTypeChangedEvent { TimeTrackerViewType::week });
    ASSERT_TRUE(waitUntil([&] {
        return !bloc.isBusy() && bloc.state().viewType == TimeTrackerViewType::week &&
            bloc.state().currentPage == 10000;
    }));
    EXPECT_EQ(body->page(), 10000);
    // 3:45 for 4 March and 2:50 for 5 March. The second added by the tick is gone, because
    // changing the view loads the durations again.
    EXPECT_EQ(body->summaryText(), "06:35:00");
    EXPECT_EQ(body->summaryTitle(), "Time tracked for the week");
    shoot(screen, "time_tracker_week.png");

    // A day picked in the calendar: its week.
    body->openCalendar();
    // The picker answers 20 February. Its week runs from 19 to 25 February, two before the week of
    // 4 March, so the page is 10000 - 2 = 9998. No timing was seeded there, which gives the empty
    // view and a zero total.
    EXPECT_EQ(body->page(), 9998);
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy() && bloc.state().currentPage == 9998; }));
    EXPECT_TRUE(body->list()->isShowingEmptyView());
    EXPECT_EQ(body->summaryText(), "00:00:00");
    QTest::keyClick(body, Qt::Key_Home);
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy() && bloc.state().currentPage == 10000; }));

    bloc.add(TrackerViewTypeChangedEvent { TimeTrackerViewType::month });
    ASSERT_TRUE(
        waitUntil([&] { return !bloc.isBusy() && bloc.state().viewType == TimeTrackerViewType::month; }));
    EXPECT_EQ(body->titleText(), "March 2024");
    shoot(screen, "time_tracker_month.png");
    bloc.close();
}

TEST_F(TimerPagesTest, TimelineShowsSectionsAndDeletesAfterConfirmation)
{
    seed();
    TimerPageStack stack(new QWidget);
    auto *screen = new TimelineScreen(services, {}, at(4), QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)),
                                      TimeTrackerViewType::week);
    stack.push(screen);
    // Checked before the first wait, while the requested data is still outstanding.
    EXPECT_TRUE(screen->isLoadingShown());
    ASSERT_TRUE(waitUntil([&] { return !screen->bloc()->state().isLoading && !screen->bloc()->isBusy(); }));
    EXPECT_FALSE(screen->isLoadingShown());
    EXPECT_EQ(screen->totalText(), "06:35:00");
    EXPECT_EQ(screen->list()->items().size(), 5);
    EXPECT_EQ(screen->list()->sections().size(), 2);
    shoot(stack, "timeline_week.png", QSize(520, 900));
    const QList<QLabel *> totals = stack.findChildren<QLabel *>("dayTotal");
    ASSERT_FALSE(totals.isEmpty());
    // The newest day comes first, so this is the total of 5 March and not the 3:45 of the day
    // before.
    EXPECT_EQ(totals.first()->text(), "02:50:00");

    // The first row runs and started today: its strip follows the ticks.
    screen->bloc()->add(TLTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !screen->bloc()->isBusy(); }));
    EXPECT_EQ(screen->totalText(), "06:35:01");
    const QList<TimingStrip *> strips = stack.findChildren<TimingStrip *>();
    ASSERT_FALSE(strips.isEmpty());
    EXPECT_TRUE(std::any_of(strips.begin(), strips.end(),
                            [](TimingStrip *strip) { return strip->durationText() == "00:45:01"; }));

    MessageDialogTestSeam::answerNextWithEscape();
    // Row 0 is the running timing, so row 1 is the mail of 10:00-10:25. Escape has to leave it in
    // place, and the same request confirmed with button 0 has to remove it.
    screen->requestDelete(1);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    // The armed flag drops as soon as the dialog has taken its answer. Settling gives a wrongly
    // started deletion the time to show up in the count.
    settle();
    EXPECT_EQ(screen->list()->items().size(), 5);
    MessageDialogTestSeam::answerNextWithButton(0);
    screen->requestDelete(1);
    ASSERT_TRUE(waitUntil([&] { return screen->list()->items().size() == 4 && !screen->bloc()->isBusy(); }));
    // The prepared answer is static state shared by all tests, so it is reset here and can't reach
    // a dialog of a later one.
    MessageDialogTestSeam::clear();
}

// A day without timings: the whole placeholder text shows at 80 % of the width, and "learn more"
// is the accent button that opens the method article.
TEST_F(TimerPagesTest, TheEmptyDayShowsItsWholeTextAndTheLearnMoreButton)
{
    TimeTrackerBloc bloc(services);
    TimerNavigation navigation;
    QStringList links;
    navigation.openLink = [&links](QWidget *, QString link) { links.append(link); };
    TimeTrackerScreen screen(&bloc, navigation);
    bloc.add(TrackerInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    screen.resize(420, 800); // narrow: the text wraps
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QLabel *text = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QLabel *label : screen.findChildren<QLabel *>("placeholderText"))
            if (label->isVisible())
                text = label;
        return text != nullptr;
    }));
    QTest::qWait(100);
    const QWidget *placeholder = text->parentWidget();
    const int listWidth = screen.body()->list()->width();
    // Two pixels of tolerance allow for rounding in the layout.
    EXPECT_NEAR(text->width(), listWidth * 0.8, 2);
    // heightForWidth gives the height the wrapped text needs at the label's actual width; anything
    // lower would cut off lines.
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "the text is cut";
    auto *learnMore = placeholder->findChild<RoundedButton *>("learnMore");
    ASSERT_NE(learnMore, nullptr);
    // The click goes to the window, not to the button, so Qt has to route it by position. It
    // arrives only if the button really lies there uncovered, and it needs the native window that
    // exists once the screen is shown.
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {},
                      learnMore->mapTo(&screen, learnMore->rect().center()));
    EXPECT_EQ(links.size(), 1);
    shoot(screen, "time_tracker_empty.png", QSize(420, 800));
}

// A timing of an earlier day still runs: today's first row is finished and keeps its own duration
// through the ticks.
TEST_F(TimerPagesTest, TheFirstRowCountsUpOnlyWhenItRuns)
{
    const QVTask night = storedTask(task("Night shift"));
    const QVTask call = storedTask(task("Call"));
    timing(night, at(4, 22));
    timing(call, at(5, 9), at(5, 10));
    TimerPageStack stack(new QWidget);
    auto *screen = new TimelineScreen(services, {}, at(5), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)),
                                      TimeTrackerViewType::day);
    stack.push(screen);
    stack.resize(480, 720);
    stack.show();
    ASSERT_TRUE(waitUntil([&] { return !screen->bloc()->state().isLoading && !screen->bloc()->isBusy(); }));
    // The night shift makes the bloc active without having a row here, since it started on 4
    // March. An active bloc and row index 0 are thus not enough to make a strip live: the call of
    // 09:00-10:00 must still read one hour after the tick.
    ASSERT_TRUE(screen->bloc()->state().isActive);
    screen->bloc()->add(TLTimerTickEvent {});
    ASSERT_TRUE(waitUntil([&] { return !screen->bloc()->isBusy(); }));
    const QList<TimingStrip *> strips = stack.findChildren<TimingStrip *>();
    ASSERT_EQ(strips.size(), 1);
    EXPECT_EQ(strips.first()->durationText(), "01:00:00");
}

TEST_F(TimerPagesTest, EditorSavesAfterClosingAndCallsOnCloseOnce)
{
    const QVTask task = storedTask(this->task("Write the summary"));
    const QVTiming finished = timing(task, at(5, 10), at(5, 11));
    auto row = std::make_shared<TimingItemInfo>();
    row->uuid = finished.uuid;
    row->timingId = finished.internalId;
    row->startDate = finished.startDate;
    row->stopDate = finished.stopDate;
    row->parentUuid = task.uuid;
    TimerNavigation navigation;
    navigation.pickers = pickersAnswering(at(5, 11, 30));
    TimerPageStack stack(new QWidget);
    int closed = 0;
    std::optional<QDateTime> startAtClose;
    navigateToTimingsEdit(
        stack.widget(0), services, navigation,
        [&] {
            ++closed;
            // Reads the stored timing at the moment of the callback. The new start found here
            // shows that the write had finished before the page's owner was told.
            startAtClose = testing_support::await(source->getObject<QVTiming>(finished.uuid))->startDate;
        },
        row);
    auto *editor = qobject_cast<TimingsEditScreen *>(stack.top());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitUntil([&] { return !editor->bloc()->isBusy(); }));
    EXPECT_EQ(editor->startItem()->value(), "March 5   10:00");
    // The stack has not been shown yet, so isVisible() would be false for every child. isHidden()
    // tells whether the button itself was hidden.
    EXPECT_FALSE(editor->deleteButton()->isHidden());
    shoot(stack, "timing_editor.png", QSize(420, 320));

    // A start after the stop moves the stop with it.
    QTest::mouseClick(editor->startItem(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !editor->bloc()->isBusy(); }));
    // The picker answers 11:30, past the stop of 11:00, and the stop is raised to the same 11:30.
    EXPECT_EQ(editor->stopItem()->value(), "March 5   11:30");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // The page leaves the stack during the click, before its write is known to be done; only the
    // callback waits for that.
    EXPECT_EQ(stack.count(), 1);
    ASSERT_TRUE(waitUntil([&] {
        // Deletions waiting for the event loop (the page, then its holder once its write is done).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed == 1;
    }));
    settle();
    // Counted again after settling, so that a second, late call would be noticed.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(startAtClose, at(5, 11, 30));
}

TEST_F(TimerPagesTest, PanelFoldsDragsWithinLimitsAndOpensTheTimedObject)
{
    QVTask series = recurring("Piano", at(1, 7), at(1, 8), Repetition(RepetitionType::daily));
    series.title = QStringLiteral("Practise the piano scales every morning before work");
    const QVTask stored = storedTask(series);
    timing(stored, at(5, 11, 30));
    ActiveTimingBloc bloc(services);
    bloc.add(ATBRequestDataEvent {});
    ASSERT_TRUE(waitUntil([&] { return bloc.state().isTimingActive && !bloc.isBusy(); }));

    QWidget area;
    area.resize(900, 700);
    // The outer optional tells whether the callback ran at all, the inner one is the date it was
    // given, which may be absent.
    std::optional<std::optional<QDateTime>> opened;
    TimerNavigation navigation;
    navigation.showTaskCard = [&](QWidget *, QString uuid, std::optional<QDateTime> date) {
        EXPECT_EQ(uuid, stored.uuid);
        opened = date;
    };
    DraggableTimerPanel *panel = ActiveTimingWidget::create(&bloc, navigation, &area);
    area.show();
    EXPECT_EQ(panel->position(), QPointF(32, 32));
    // position() is the distance from the left and bottom edges of the area, while geometry()
    // counts from the top. A position of (32, 32) therefore means a top of 700 - 32 - height.
    EXPECT_EQ(panel->geometry(), QRect(32, 700 - 32 - panel->height(), 400, panel->height()));
    EXPECT_TRUE(panel->face()->isTitleShown());
    EXPECT_TRUE(panel->face()->completeButton()->isVisible());
    EXPECT_EQ(panel->face()->clockText(), "00:30:00");
    shoot(area, "timer_panel.png", QSize(900, 700));

    // Dragging stops with 90% of the width outside, at the bottom, and at height - 180.
    panel->dragBy(QPointF(-2000, 2000));
    // Drag offsets follow the screen, where positive y points down. At a width of 400, 90% outside
    // gives x = -360, and the downward drag ends at the bottom, y = 0.
    EXPECT_EQ(panel->position(), QPointF(-360, 0));
    panel->dragBy(QPointF(5000, -5000));
    // On the right the limit is the area's width less 100 and 40: 900 - 140 = 760. At the top it
    // is 700 - 180 = 520, again measured from the bottom.
    EXPECT_EQ(panel->position(), QPointF(900 - 100 - 40, 700 - 180));
    // A smaller window pulls it back; one under 180 pixels leaves it at the bottom.
    area.resize(600, 400);
    EXPECT_EQ(panel->position(), QPointF(600 - 100 - 40, 400 - 180));
    area.resize(600, 150);
    // 150 - 180 would be -30, below the bottom edge, so the lower limit of 0 wins over the upper
    // one.
    EXPECT_EQ(panel->position().y(), 0);
    area.resize(900, 700);
    panel->dragBy(QPointF(-5000, 0));
    // From the left limit of -360 this brings x back to the 32 it started with, whatever the
    // resizing did to it.
    panel->dragBy(QPointF(392, 0));

    // Folding: the title goes below 90 pixels, the buttons below 74.
    panel->face()->resize(400, 80);
    EXPECT_FALSE(panel->face()->isTitleShown());
    // A height of 80 lies between the two limits, so the title is gone and the buttons stay. At 70
    // both are gone, and the mode button is still there to be clicked.
    EXPECT_TRUE(panel->face()->stopButton()->isVisibleTo(panel->face()));
    panel->face()->resize(400, 70);
    EXPECT_FALSE(panel->face()->stopButton()->isVisibleTo(panel->face()));
    QTest::mouseClick(panel->face()->modeButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->isCollapsed());
    // The size is waited for because the panel does not have to reach its folded size within the
    // click.
    ASSERT_TRUE(waitUntil([&] { return panel->size() == QSize(120, 60); }));
    EXPECT_NEAR(panel->face()->modeButton()->geometry().center().x(), 60, 1);
    EXPECT_GT(panel->face()->modeButton()->geometry().top(), 30);
    shoot(area, "timer_panel_folded.png", QSize(900, 700));

    // A tap opens the recurring task's card at today.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, at(5));

    // The stop button stops at once.
    QTest::mouseClick(panel->face()->modeButton(), Qt::LeftButton);
    // The stop button is hidden while the panel is folded, so the panel has to be back at its full
    // width before the click.
    ASSERT_TRUE(waitUntil([&] { return panel->size().width() == 400; }));
    QTest::mouseClick(panel->face()->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !bloc.state().isTimingActive && !bloc.isBusy(); }));
    EXPECT_TRUE(running().isEmpty());
    bloc.close();
}

TEST_F(TimerPagesTest, PanelOfAContextHasNoCompleteButtonAndOpensTheList)
{
    const QVContext office = context("Office");
    timing(office, at(5, 11));
    ActiveTimingBloc bloc(services);
    bloc.add(ATBRequestDataEvent {});
    ASSERT_TRUE(waitUntil([&] { return bloc.state().isTimingActive && !bloc.isBusy(); }));
    QWidget area;
    area.resize(800, 600);
    std::optional<std::pair<QVObjectType, QString>> listed;
    TimerNavigation navigation;
    navigation.openObjectList = [&](QVObjectType type, QString uuid) { listed = { type, uuid }; };
    DraggableTimerPanel *panel = ActiveTimingWidget::create(&bloc, navigation, &area);
    area.show();
    // Children of a window that isn't shown are never visible, so this check means something only
    // after area.show().
    EXPECT_FALSE(panel->face()->completeButton()->isVisible());
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(200, 60));
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, std::pair(QVObjectType::context, QStringLiteral("Office")));
    bloc.close();
}

// Pins down when a strip counts up by itself. In both forms something must be running and the row
// must be the first. The timeline form also requires that the row started today, since the running
// timing may belong to another period; the timings list shows a first row from yesterday as live
// too.
TEST(TimingStripTest, LiveDurationRules)
{
    TimingItemInfo today;
    today.startDate = QDateTime::currentDateTime();
    TimingItemInfo yesterday;
    yesterday.startDate = QDateTime::currentDateTime().addDays(-1);
    using F = TimingStrip::Form;
    EXPECT_TRUE(TimingStrip::showsLive(F::timeline, today, 0, true));
    EXPECT_FALSE(TimingStrip::showsLive(F::timeline, yesterday, 0, true));
    EXPECT_TRUE(TimingStrip::showsLive(F::timingsList, yesterday, 0, true));
    EXPECT_FALSE(TimingStrip::showsLive(F::timeline, today, 1, true));
    EXPECT_FALSE(TimingStrip::showsLive(F::timingsList, today, 0, false));
}
