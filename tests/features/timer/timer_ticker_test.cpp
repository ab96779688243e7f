/*
 * Checks when the shared ticker runs and what it tells its listeners. A listener subscribes three
 * callbacks, in the order resume, stop and tick; a test then changes the stored timings,
 * broadcasts a change, moves the clock or switches the lifecycle state, and compares the log with
 * the running flag. A re-read set off by a broadcast is asynchronous, so its effect is waited for
 * and its absence is checked after settle().
 */
#include "support/timer_fixture.h"

#include <QtCore/QTimer>

using testing_support::await;
using testing_support::waitUntil;

class TimerTickerTest : public TimerTest
{
protected:
    struct Calls
    {
        QStringList log;
        int ticks = 0;
    };
    // The callbacks copy the name but hold calls by reference, so calls has to be alive whenever
    // the ticker may call back.
    QString listen(Calls &calls, const QString &name)
    {
        return ticker->subscribe([&calls, name] { calls.log.append(name + ":resume"); },
                                 [&calls, name] { calls.log.append(name + ":stop"); },
                                 [&calls] { ++calls.ticks; });
    }
    // Counts the ticker's QTimer children, which would reveal a second timer that isRunning()
    // cannot show.
    int timers() const { return static_cast<int>(ticker->findChildren<QTimer *>().size()); }
};

TEST_F(TimerTickerTest, RunsOneTimerOnlyWhileATimingRuns)
{
    Calls a, b;
    listen(a, "a");
    listen(b, "b");
    await(ticker->update());
    EXPECT_FALSE(ticker->isRunning()); // nothing runs: no timer, no callback
    EXPECT_EQ(timers(), 0);
    EXPECT_TRUE(a.log.isEmpty());

    const QVTask task = storedTask(this->task("task"));
    const QVTiming running = timing(task, at(5, 11));
    await(ticker->update());
    // Repeated on purpose: an update while the ticker runs must not start another timer.
    await(ticker->update());
    EXPECT_TRUE(ticker->isRunning());
    EXPECT_EQ(timers(), 1);
    // Ticks come from a real timer and not from the fixed clock, so this wait takes real time.
    ASSERT_TRUE(waitUntil([&] { return a.ticks >= 1; }, 3000));
    EXPECT_EQ(a.ticks, b.ticks);

    // The stop is broadcast; the ticker re-reads and stops with one onStop per listener.
    QVTiming stopped = running;
    stopped.stopDate = now();
    // Saved straight through the data source, so the test sends the broadcast itself.
    await(source->saveObject(stopped));
    changes->notify(DataChange(QVObjectType::timing));
    ASSERT_TRUE(waitUntil([&] { return !ticker->isRunning(); }));
    EXPECT_EQ(a.log, QStringList { "a:stop" });
    EXPECT_EQ(b.log, QStringList { "b:stop" });
    // Nothing runs any more, so another update must not log a second stop.
    await(ticker->update());
    EXPECT_EQ(a.log.size(), 1);
}

TEST_F(TimerTickerTest, HiddenIsSilentAndResumedReloadsFirst)
{
    Calls a;
    listen(a, "a");
    const QVTask task = storedTask(this->task("task"));
    timing(task, at(5, 11));
    await(ticker->update());
    ASSERT_TRUE(ticker->isRunning());

    lifecycle->setState(AppLifecycleState::hidden);
    // Hiding takes effect at once and, as the empty log below shows, without calling the stop
    // callback.
    EXPECT_FALSE(ticker->isRunning());
    changes->notify(DataChange(QVObjectType::timing));
    settle();
    EXPECT_FALSE(ticker->isRunning()); // no ticks while hidden, whatever is broadcast
    EXPECT_TRUE(a.log.isEmpty());

    lifecycle->setState(AppLifecycleState::resumed);
    // The resume callback has run by the time setState() returns; the ticker itself starts later,
    // after its re-read.
    EXPECT_EQ(a.log, QStringList { "a:resume" });
    ASSERT_TRUE(waitUntil([&] { return ticker->isRunning(); }));
}

TEST_F(TimerTickerTest, OnlyTaskAndTimingBroadcastsReread)
{
    const QVTask task = storedTask(this->task("task"));
    // No update() follows, so the ticker is still idle although a timing runs, and a re-read is
    // what can start it.
    timing(task, at(5, 11));
    for (QVObjectType type : { QVObjectType::project, QVObjectType::folder, QVObjectType::context }) {
        changes->notify(DataChange(type));
        settle();
        EXPECT_FALSE(ticker->isRunning()) << enumCode(type);
    }
    changes->notify(DataChange(QVObjectType::task));
    EXPECT_TRUE(waitUntil([&] { return ticker->isRunning(); }));
}

TEST_F(TimerTickerTest, ListenersMayLeaveDuringANotification)
{
    Calls a;
    QString second;
    // Captures second by reference, because that id is only filled in by the next statement.
    const QString first = ticker->subscribe([&] { ticker->unsubscribe(second); }, {}, {});
    second = listen(a, "a");
    lifecycle->setState(AppLifecycleState::hidden);
    lifecycle->setState(AppLifecycleState::resumed);
    EXPECT_TRUE(a.log.isEmpty()); // removed before its turn: not called
    ticker->unsubscribe(first);
    ticker->unsubscribe(first); // unknown by now: nothing happens
    EXPECT_EQ(ticker->listenerCount(), 0);
    settle();
}

TEST_F(TimerTickerTest, MidnightReloadsTheListeners)
{
    Calls a;
    listen(a, "a");
    const QVTask task = storedTask(this->task("task"));
    timing(task, at(5, 11));
    await(ticker->update());
    // Nothing is broadcast here: the running ticker has to notice the new day by itself and call
    // resume.
    Clock::setFixed(at(6, 0, 0));
    ASSERT_TRUE(waitUntil([&] { return !a.log.isEmpty(); }, 3000));
    EXPECT_EQ(a.log, QStringList { "a:resume" });
}
