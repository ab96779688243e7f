/*
 * Exercises the `Bloc` base class through a small counter whose handlers wait on timers, append a
 * number or throw. The tests cover a burst of events, closing and disposal. They wait on `isBusy`
 * or on the holder's deletion instead of sleeping for a fixed time.
 */
#include "core/presentation/bloc/bloc.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace {

struct Append
{
    int value;
    int delayMs;
};
struct Fail
{ };
using CounterEvent = std::variant<Append, Fail>;

struct CounterState
{
    QList<int> values;
    int running = 0; // handlers inside onEvent at the time of publishing
};

class CounterBloc : public Bloc<CounterEvent, CounterState>
{
public:
    CounterBloc()
        : Bloc(CounterState {})
    { }
    // The highest number of handlers seen inside `onEvent` at once; it stays 1 as long as events
    // are handled strictly one after another.
    int maxConcurrent = 0;
    int *finished = nullptr; // counts handlers that ran to their end

protected:
    QCoro::Task<> onEvent(CounterEvent event) override
    {
        ++m_inside;
        maxConcurrent = std::max(maxConcurrent, m_inside);
        if (const auto *append = std::get_if<Append>(&event)) {
            const int value = append->value;
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(append->delayMs);
            co_await timer;
            // The state is read after the wait, so the new value is added to whatever is current
            // then, not to a copy from before the suspension.
            CounterState next = state();
            next.values.append(value);
            next.running = m_inside;
            emit(std::move(next));
            if (finished)
                ++*finished;
        } else {
            // The throw skips the decrement at the end, so the count is lowered here; otherwise
            // the next handler would raise `maxConcurrent` to 2.
            --m_inside;
            throw std::runtime_error("handler fault");
        }
        --m_inside;
    }

private:
    int m_inside = 0;
};

// The five delays run 25, 20, 15, 10 and 5 ms, so handlers running side by side would finish in
// reverse and break the expected order.
TEST(BlocTest, HandlesABurstOneAtATimeInOrderWithDistinctStates)
{
    CounterBloc bloc;
    std::vector<CounterState> seen;
    bloc.listen(&bloc, [&seen](const CounterState &state) { seen.push_back(state); });

    // Later events finish faster; they must still wait for the earlier ones.
    for (int i = 0; i < 5; ++i)
        bloc.add(Append { i, 25 - i * 5 });
    bloc.add(Fail {}); // a faulty handler does not stop the holder
    bloc.add(Append { 5, 0 });

    ASSERT_TRUE(testing_support::waitUntil([&bloc] { return !bloc.isBusy(); }));
    EXPECT_EQ(bloc.maxConcurrent, 1);
    // Seven events give six states, because `Fail` throws without publishing.
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each published state is its own value: earlier ones were not changed afterwards.
        EXPECT_EQ(seen[i].values.size(), qsizetype(i + 1));
        EXPECT_EQ(seen[i].values.last(), int(i));
    }
    EXPECT_EQ(bloc.state().values, (QList<int> { 0, 1, 2, 3, 4, 5 }));
}

TEST(BlocTest, ClosedHolderIgnoresEventsAndPublishesNothing)
{
    CounterBloc bloc;
    int published = 0;
    bloc.listen(&bloc, [&published](const CounterState &) { ++published; });
    bloc.add(Append { 1, 10 });
    bloc.add(Append { 2, 0 });
    bloc.close();
    bloc.add(Append { 3, 0 });
    ASSERT_TRUE(testing_support::waitUntil([&bloc] { return !bloc.isBusy(); }));
    // Neither the events added before the close nor the one after it may publish or change the
    // state.
    EXPECT_EQ(published, 0);
    EXPECT_TRUE(bloc.state().values.isEmpty());
}

TEST(BlocTest, DisposeLetsTheRunningHandlerFinishThenDeletesTheHolder)
{
    int finished = 0;
    QPointer<CounterBloc> running = new CounterBloc;
    // Counted outside the holder, since the holder is gone by the time the result is checked.
    running->finished = &finished;
    running->add(Append { 1, 20 });
    running->add(Append { 2, 0 }); // dropped: the holder is closed
    running->dispose();
    EXPECT_TRUE(running); // its handler still needs it
    ASSERT_TRUE(testing_support::waitUntil([&running] { return running.isNull(); }));
    EXPECT_EQ(finished, 1);

    QPointer<CounterBloc> idle = new CounterBloc;
    idle->dispose();
    // Delivers the pending deferred deletions directly, as no event loop is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(idle.isNull());
}

} // namespace
