/*
 * Drives the task card's time section with simulated clicks and key presses, while the clock of
 * the tests stands at noon on 5 March. The fixture puts timings into the test database, opens a
 * card with the real time section on it and follows the pages that slide over it. Only the date
 * picker and the confirmation dialog are replaced: a test sets their answer first and then clicks.
 * Reads and writes finish later than the click that causes them, so checks on their results wait
 * for a condition or let the work settle first.
 */
#include "core/domain/model/qv_timing.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "features/shared/timer/app_lifecycle.h"
#include "features/shared/timer/date_item.h"
#include "features/shared/timer/time_tracker_header.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/shared/timer/timing_strip.h"
#include "features/shared/timer/timings_edit_bloc.h"
#include "features/shared/timer/timings_edit_screen.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "features/task_view/presentation/widgets/task_resources_section.h"
#include "features/timer/time_tracker_section.h"
#include "features/timer/timings_view_screen.h"
#include "internal/service_locator.h"
#include "internal/timer_wiring.h"
#include "support/task_view_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

using testing_support::await;
using testing_support::waitUntil;

// Clicks `widget` through its top-level window, where a person's click arrives, once a page
// sliding in has come to rest.
void click(const QWidget *widget)
{
    // No widget is expected at (-1, -1), so the first reading does not count as still. Two
    // readings in a row, 30 ms apart, have to agree before the click goes out; the wait between
    // them runs the event loop, which lets a sliding page move on.
    QPoint last(-1, -1);
    waitUntil([&] {
        const QPoint now = widget->mapTo(widget->window(), QPoint());
        const bool still = now == last;
        last = now;
        QTest::qWait(30);
        return still;
    });
    // The click is sent to the native window and not to the widget, so Qt picks the receiver by
    // position. A page that still covers the widget would get the click, just as it would on
    // screen.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(widget->window(), widget->rect().center()));
}

// The task card in a window of its own, with the real time card over the test database.
class TaskCardTimeTest : public TaskViewTest
{
protected:
    // The base fixture comes first, then the lifecycle object, then the ticker that is built on
    // it. The ticker has to exist before it is put into the timer dependencies, because a time
    // card opened later is built from them.
    void SetUp() override
    {
        TaskViewTest::SetUp();
        lifecycle = new AppLifecycle;
        ticker = new TimerTicker(timings, changes, lifecycle);
        ticker->init();
        timer.objectByType = [source = source](QVObjectType type, QString uuid) {
            return source->getObjectByType(type, std::move(uuid));
        };
        timer.ticker = ticker;
        TimerWiring::addReads(timer, source, nullptr);
        // The date picker answers with the date the test sets.
        navigation.pickers = std::make_shared<DateTimePickers>();
        // The answer is read when the dialog is asked for, so a test must set pickerAnswer before
        // it clicks a date. With no answer set the callback is not called, as if the dialog had
        // been dismissed. The co_return makes the lambda a coroutine, which the QCoro::Task return
        // type needs.
        navigation.pickers->showDateTimeDialog = [this](QWidget *, std::optional<QDateTime>,
                                                        DateTimePickers::OnSelected onSelected,
                                                        DateTimeDialogOptions) -> QCoro::Task<> {
            if (pickerAnswer)
                onSelected(pickerAnswer);
            co_return;
        };
    }
    // Runs against the order of SetUp. The cards go first, since their time sections were built
    // with the ticker; settling then lets work they left behind finish while ticker and lifecycle
    // still exist. The ticker is deleted before the lifecycle object it was given, and the base
    // fixture closes last.
    void TearDown() override
    {
        cards.clear();
        settle();
        // Drops a dialog answer that was set but not used up, so it can't answer a dialog of the
        // next test.
        MessageDialogTestSeam::clear();
        delete ticker;
        delete lifecycle;
        TaskViewTest::TearDown();
    }

    // Takes the usual card services and puts the real time section in as their time card. The
    // factory reads timer and navigation through this fixture, so a card made with it must not
    // outlive the fixture.
    std::shared_ptr<TaskViewScreenDependencies> screenServices()
    {
        auto services = cardServices();
        services->timeCard = [this](ObjectInfo info, QWidget *parent) -> QWidget * {
            return TimeTrackerSection::forObject(timer, navigation, info, parent);
        };
        return services;
    }
    // Returns once the card is exposed, its task has been read and its bloc is idle, so a test can
    // look for child widgets at once. The card belongs to the cards list and stays open until
    // TearDown; the returned pointer is only borrowed. The window is made active because key
    // presses need a focused window.
    DContentView *open(const QString &uuid, std::optional<QDateTime> date = std::nullopt)
    {
        auto card = std::make_unique<DContentView>(screenServices(), date, uuid);
        theme.carry(card.get());
        card->resize(870, 1000);
        card->show();
        QApplication::setActiveWindow(card.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        DContentView *view = card.get();
        cards.push_back(std::move(card));
        EXPECT_TRUE(waitUntil([view] { return view->bloc()->state().taskInfo && !view->bloc()->isBusy(); }));
        settle();
        return view;
    }
    // Stores a timing and returns it with its database id. The counter gives each one its own uuid
    // within a test: timing-1, timing-2 and so on. Leaving out the stop stores a timing that is
    // still running.
    QVTiming timing(const QVObject &parent, const QDateTime &start,
                    std::optional<QDateTime> stop = std::nullopt)
    {
        QVTiming value(parent.uuid, parent.objectType(), start);
        value.uuid = QStringLiteral("timing-%1").arg(++timingCount);
        value.stopDate = stop;
        value.changedDate = start;
        value.internalId = await(source->saveObject(value));
        return value;
    }
    // The task's stored timings that are not deleted, as "start-stop" texts.
    QStringList storedSpans(const QVTask &owner)
    {
        // The owner must already be stored, since its internal id is dereferenced. Nine to ten on
        // the 5th reads "5 09:00-5 10:00", and a running timing ends at the dash. The texts are
        // sorted as strings, so a day 10 would come before a day 5.
        QStringList spans;
        for (const QVTiming &stored : await(timings->getTimings(*owner.internalId, QVObjectType::task)))
            spans.append(
                stored.startDate.toString(QStringLiteral("d HH:mm")) + QLatin1Char('-') +
                (stored.stopDate ? stored.stopDate->toString(QStringLiteral("d HH:mm")) : QString()));
        spans.sort();
        return spans;
    }
    // Waits for a visible child at any depth and returns null if none turns up, which callers must
    // check. Hidden widgets of the same type are passed over, and if several are visible the last
    // one found wins. Without a name, every child of type W is considered.
    template<typename W> static W *shown(const QWidget *in, const QString &name = {})
    {
        W *found = nullptr;
        waitUntil([&] {
            for (W *candidate : in->findChildren<W *>(name))
                if (candidate->isVisible())
                    found = candidate;
            return found != nullptr;
        });
        return found;
    }

    // Has to stay above the timer member, whose initializer copies this pointer; members are
    // initialized in the order they are declared.
    std::shared_ptr<TimingDataRepository> timings = std::make_shared<TimingDataRepository>(source);
    AppLifecycle *lifecycle = nullptr;
    TimerTicker *ticker = nullptr;
    TimerDependencies timer { .timings = timings, .changes = changes, .deviceSettings = deviceSettings };
    TimerNavigation navigation;
    // Stays set after use, so each later dialog gives the same date until a test changes it.
    std::optional<QDateTime> pickerAnswer;
    ThemeHolder theme;
    std::vector<std::unique_ptr<DContentView>> cards;
    int timingCount = 0;
};

// "View and edit" on the card opens the task's timings over the card; there a timing is added by
// hand, a row is edited and deleted, and the card shows the result once the list is left.
TEST_F(TaskCardTimeTest, TimingsAreAddedEditedAndDeletedFromTheCard)
{
    const QVTask errand = storedTask(task(QStringLiteral("errand")));
    timing(errand, at(5, 9), at(5, 10));
    DContentView *card = open(errand.uuid);
    auto *section = card->findChild<TimeTrackerSection *>();
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(
        waitUntil([section] { return section->header()->todayText() == QStringLiteral("01:00:00"); }));

    click(section->findChild<QPushButton *>(QStringLiteral("viewAndEdit")));
    auto *page = shown<TimingsViewScreen>(card);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([page] { return page->findChildren<TimingStrip *>().size() == 1; }));
    ASSERT_EQ(page->findChildren<QLabel *>(QStringLiteral("dayTitle")).size(), 1);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("dayTotal"))->text(), QStringLiteral("01:00:00"));

    // Add: the editor starts at now for both ends; the start is picked an hour and a half earlier.
    click(page->addButton());
    auto *editor = shown<TimingsEditScreen>(card);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->deleteButton()->isVisible());
    // Set before the click, because the replaced picker answers as soon as it is opened.
    pickerAnswer = at(5, 10, 30);
    click(editor->startItem());
    ASSERT_TRUE(waitUntil([editor] { return editor->bloc()->state().startDate == at(5, 10, 30); }));
    click(editor->saveButton());
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<TimingStrip *>().size() == 2; }));
    // The end was left at now, noon, so the new timing runs from 10:30 to 12:00. Its hour and a
    // half and the first timing's hour make the day total of 02:30:00.
    EXPECT_EQ(storedSpans(errand), (QStringList { "5 09:00-5 10:00", "5 10:30-5 12:00" }));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("dayTotal"))->text(), QStringLiteral("02:30:00"));

    // Edit the older row: its start moves to 8:00.
    TimingStrip *older = nullptr;
    // The rows are told apart by their duration: 01:00:00 is the first timing, 01:30:00 the one
    // just added.
    for (TimingStrip *strip : page->findChildren<TimingStrip *>())
        if (strip->durationText() == QStringLiteral("01:00:00"))
            older = strip;
    ASSERT_NE(older, nullptr);
    click(older->findChild<QToolButton *>(QStringLiteral("editButton")));
    editor = shown<TimingsEditScreen>(card);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->deleteButton()->isVisible());
    pickerAnswer = at(5, 8);
    click(editor->startItem());
    ASSERT_TRUE(waitUntil([editor] { return editor->bloc()->state().startDate == at(5, 8); }));
    click(editor->saveButton());
    ASSERT_TRUE(waitUntil([&] { return storedSpans(errand).contains(QStringLiteral("5 08:00-5 10:00")); }));

    // Delete it from its editor, after the confirmation.
    ASSERT_TRUE(waitUntil([&] {
        // Cleared on each pass so that the row found before the edit can't satisfy the wait. The
        // edited timing now runs from 8:00 to 10:00, so a row reading 02:00:00 also proves that
        // the list has taken up the change.
        older = nullptr;
        for (TimingStrip *strip : page->findChildren<TimingStrip *>())
            if (strip->durationText() == QStringLiteral("02:00:00"))
                older = strip;
        return older != nullptr;
    }));
    click(older->findChild<QToolButton *>(QStringLiteral("editButton")));
    editor = shown<TimingsEditScreen>(card);
    ASSERT_NE(editor, nullptr);
    // The answer must be in place before the click that opens the confirmation. Button 0 is the
    // one that lets the deletion go ahead.
    MessageDialogTestSeam::answerNextWithButton(0);
    click(editor->deleteButton());
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<TimingStrip *>().size() == 1; }));
    EXPECT_EQ(storedSpans(errand), QStringList { "5 10:30-5 12:00" });

    // Back on the card, its time card has read again.
    click(page->parentWidget()->findChild<QPushButton *>(QStringLiteral("backButton")));
    EXPECT_TRUE(waitUntil([section] { return section->header()->todayText() == QStringLiteral("01:30:00"); }))
        << section->header()->todayText().toStdString();
    // Creates the screenshot folder itself, as saving the picture does not create missing folders.
    QDir(testing_support::screenshotFolder()).mkpath(QStringLiteral("."));
    card->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("task_card_time.png")));
}

// A cancelled or archived task's time card takes no keys: neither Tab nor a focus handed to its
// button lets Space start a timing.
TEST_F(TaskCardTimeTest, ALockedTimeCardStartsNothingFromTheKeyboard)
{
    for (const QVObjectStatus status : { QVObjectStatus::cancelled, QVObjectStatus::archived }) {
        SCOPED_TRACE(static_cast<int>(status));
        QVTask value = task(QStringLiteral("locked%1").arg(static_cast<int>(status)));
        value.objectStatus = status;
        DContentView *card = open(storedTask(value).uuid);
        auto *section = card->findChild<TimeTrackerSection *>();
        ASSERT_NE(section, nullptr);
        RoundedButton *start = section->header()->button();
        // Focus is checked after each press and not just at the end, so the button may not receive
        // it even in passing.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(card->windowHandle(), Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), start);
        }
        start->setFocus();
        QTest::keyClick(card->windowHandle(), Qt::Key_Space);
        QTest::keyClick(card->windowHandle(), Qt::Key_Return);
        // Gives a timing started by mistake time to reach the database; reading at once could find
        // nothing merely because the write was still under way. The check after it covers running
        // timings of all tasks, not just this one.
        settle();
        EXPECT_TRUE(await(timings->getRunningTimings()).isEmpty());
    }
}

} // namespace
