/*
 * Tests how a drag is reported to drop targets as the pointer moves across a window. A
 * DragTargetTracker is fed global positions, finds the target under the point and sends it enter,
 * leave and drop. Entering is a question that a target answers through a coroutine, perhaps later,
 * and that answer decides whether leave or drop follows. The targets built here write these calls
 * into one shared log, so a test compares a single list to check both the calls and their order.
 */
#include "core/presentation/widgets/drag_target_tracker.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "core/presentation/widgets/qv_drag_target_locator.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace {

using testing_support::waitUntil;

// A drop target that writes what it is told into a shared log.
struct TargetSetup
{
    QString name;
    bool accepts = true;
    // With 0 the answer is given without waiting; a larger value lets the drag move on before it
    // arrives.
    int answerDelayMs = 0;
};

// The entry is logged before any delay, so the log shows when the target was asked, not when it
// answered. The setup is taken by value because the coroutine needs its own copy after it has
// waited.
QCoro::Task<bool> answerEnter(TargetSetup setup, QStringList *log)
{
    log->append(setup.name + QStringLiteral(":enter"));
    if (setup.answerDelayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(setup.answerDelayMs));
    co_return setup.accepts;
}

// The callbacks keep a reference to the log, so it has to exist whenever one of them runs. Without
// a child the target shows its name in a label.
QVDragTarget *makeTarget(const TargetSetup &setup, QStringList &log, QWidget *child = nullptr)
{
    auto willAccept = [setup, &log](QVDragData) { return answerEnter(setup, &log); };
    auto *target = new QVDragTarget(
        child ? child : new QLabel(setup.name), willAccept,
        [&log, name = setup.name](const QVDragData &data) {
            log.append(name +
                       (data.isFromList ? QStringLiteral(":drop-list") : QStringLiteral(":drop-tree")));
        },
        [&log, name = setup.name] { log.append(name + QStringLiteral(":leave")); });
    // Gives the target an area of its own, so that its centre is a point where the pointer can hit
    // it.
    target->setMinimumSize(200, 60);
    return target;
}

// In screen coordinates, which is what the tracker and the locator are given throughout these
// tests.
QPoint centreOf(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Covers moves between accepting, refusing and empty places, then a drop, a drop on nothing and a
// cancelled drag.
TEST(DragTargetTest, TargetsSeeEnterLeaveAndDropInTheProtocolOrder)
{
    TestWindow window;
    QStringList log;
    QVDragTarget *a = window.add(makeTarget({ QStringLiteral("A") }, log));
    QVDragTarget *b = window.add(makeTarget({ QStringLiteral("B") }, log));
    QVDragTarget *refusing = window.add(makeTarget({ QStringLiteral("R"), false }, log));
    auto *empty = window.add(new QLabel(QStringLiteral("nothing here")));
    // Lets the layout place the widgets; before that their centres could coincide.
    QCoreApplication::processEvents();
    // The second value marks the data as coming from a list, so a drop is logged as "drop-list".
    const QVDragData data { nullptr, true };

    DragTargetTracker tracker(window.window());
    tracker.update(centreOf(a), data);
    tracker.update(centreOf(a) + QPoint(3, 0), data); // same target: nothing
    tracker.update(centreOf(b), data);
    tracker.update(centreOf(refusing), data);
    tracker.update(centreOf(empty), data);
    tracker.update(centreOf(refusing), data);
    tracker.drop(data);
    // R refuses, so it gets neither a leave nor the drop. It is entered twice because the drag
    // went over the empty label in between and the question is asked anew.
    EXPECT_EQ(
        log,
        (QStringList { QStringLiteral("A:enter"), QStringLiteral("A:leave"), QStringLiteral("B:enter"),
                       QStringLiteral("B:leave"), QStringLiteral("R:enter"), QStringLiteral("R:enter") }));

    log.clear();
    tracker.update(centreOf(b), data);
    tracker.drop(data);
    EXPECT_EQ(log, (QStringList { QStringLiteral("B:enter"), QStringLiteral("B:drop-list") }));

    log.clear();
    tracker.update(centreOf(empty), data);
    tracker.drop(data);
    tracker.update(centreOf(a), data);
    // Cancelling over an accepting target sends it a leave, as moving away would.
    tracker.cancel();
    EXPECT_EQ(log, (QStringList { QStringLiteral("A:enter"), QStringLiteral("A:leave") }));
}

TEST(DragTargetTest, TheInnermostTargetUnderThePointWins)
{
    TestWindow window;
    QStringList log;
    QVDragTarget *inner = makeTarget({ QStringLiteral("inner") }, log);
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    // The margin leaves a ring 30 pixels wide that belongs to the outer target alone; the point
    // (5, 5) used below lies in it.
    layout->setContentsMargins(30, 30, 30, 30);
    layout->addWidget(inner);
    QVDragTarget *outer = window.add(makeTarget({ QStringLiteral("outer") }, log, holder));
    QCoreApplication::processEvents();

    EXPECT_EQ(QVDragTargetLocator::findDragTargetAtPosition(centreOf(inner), window.window()), inner);
    EXPECT_EQ(
        QVDragTargetLocator::findDragTargetAtPosition(outer->mapToGlobal(QPoint(5, 5)), window.window()),
        outer);
    EXPECT_EQ(QVDragTargetLocator::findDragTargetAtPosition(window.window()->mapToGlobal(QPoint(-50, -50)),
                                                            window.window()),
              nullptr);
}

// The target answers after 50 ms, so the drag can be gone by then. An acceptance that comes too
// late must not leave the target marked as accepted.
TEST(DragTargetTest, AnAnswerThatArrivesAfterTheDragLeftIsUndone)
{
    TestWindow window;
    QStringList log;
    QVDragTarget *slow = window.add(makeTarget({ QStringLiteral("S"), true, 50 }, log));
    auto *empty = window.add(new QLabel(QStringLiteral("nothing here")));
    QCoreApplication::processEvents();
    const QVDragData data { nullptr, false };

    DragTargetTracker tracker(window.window());
    tracker.update(centreOf(slow), data);
    tracker.update(centreOf(empty), data); // left before the answer came
    // The test waits for two entries because the leave may come no sooner than the delayed answer.
    ASSERT_TRUE(waitUntil([&] { return log.size() == 2; }, 3000));
    EXPECT_EQ(log, (QStringList { QStringLiteral("S:enter"), QStringLiteral("S:leave") }));
    EXPECT_FALSE(slow->isAccepted());

    // A late answer while the drag is still over the target is kept, so the drop reaches it.
    log.clear();
    tracker.update(centreOf(slow), data);
    // A drop sent before the answer would find a target that has not accepted yet, so the test
    // waits for the acceptance first.
    ASSERT_TRUE(waitUntil([&] { return slow->isAccepted(); }, 3000));
    tracker.drop(data);
    EXPECT_EQ(log, (QStringList { QStringLiteral("S:enter"), QStringLiteral("S:drop-tree") }));
}

} // namespace
