#pragma once

#include "core/presentation/bloc/bloc_base.h"

#include <QtCore/QPointer>
#include <QtCore/QtGlobal>
#include <qcoro/qcorotask.h>

#include <deque>
#include <exception>
#include <functional>
#include <utility>

// A state holder: typed events go in through `add`, immutable states come out through `state()`
// and the `stateChanged` signal. Events are handled one at a time, in the order they were added;
// a handler may await, and the next event waits until it has finished. A handler publishes a new
// state with `emit`, always a fresh value (a copy with fields replaced), never a mutation.
//
// After `close()` no further event is handled and no state is published. `dispose()` ends the
// holder for its owner: it closes it, lets a running handler finish (handlers touch the holder after
// each await) and then deletes it, so an owner calls it in its destructor and never waits.
template<typename Event, typename State> class Bloc : public BlocBase
{
public:
    using EventType = Event;
    using StateType = State;

    explicit Bloc(State initialState, QObject *parent = nullptr)
        : BlocBase(parent)
        , m_state(std::move(initialState))
    { }

    const State &state() const { return m_state; }

    void add(Event event)
    {
        if (isClosed())
            return;
        m_queue.push_back(std::move(event));
        if (!m_running)
            drain();
    }

    void close()
    {
        m_queue.clear();
        markClosed();
    }

    // Closes the holder and deletes it (from the event loop) once no handler runs any more.
    void dispose() override
    {
        close();
        m_disposed = true;
        if (!m_running)
            deleteLater();
    }

    // Calls `listener` with every new state, for as long as `context` lives.
    template<typename Listener> QMetaObject::Connection listen(const QObject *context, Listener listener)
    {
        return QObject::connect(this, &BlocBase::stateChanged, context,
                                [this, listener = std::move(listener)] { listener(m_state); });
    }

    bool isBusy() const override { return m_running || !m_queue.empty(); }

protected:
    // The events added and not yet handled, oldest first (a handler may drop work that a newer
    // event makes stale).
    const std::deque<Event> &queuedEvents() const { return m_queue; }

    // Handles one event. Runs on the owning thread; may await.
    virtual QCoro::Task<> onEvent(Event event) = 0;

    // Moves the state out, for a destructor that lets go of a large state elsewhere; nothing is
    // announced.
    State takeState() { return std::move(m_state); }

    void emit(State newState)
    {
        if (isClosed())
            return;
        m_state = std::move(newState);
        Q_EMIT stateChanged();
    }

private:
    QCoro::Task<> drainLoop()
    {
        QPointer<BlocBase> guard(this);
        m_running = true;
        while (!m_queue.empty()) {
            Event event = std::move(m_queue.front());
            m_queue.pop_front();
            try {
                co_await onEvent(std::move(event));
            } catch (const std::exception &error) {
                // A handler turns expected failures into states; anything else is a fault of
                // that handler and must not stop the holder.
                qWarning("Unhandled error in a state holder's event handler: %s", error.what());
                reportUncaughtError(std::current_exception());
            }
            if (!guard)
                co_return;
        }
        m_running = false;
        if (m_disposed)
            deleteLater();
    }

    void drain()
    {
        // The loop runs on its own; it is not awaited by `add`.
        auto task = drainLoop();
        Q_UNUSED(task);
    }

    State m_state;
    std::deque<Event> m_queue;
    bool m_running = false;
    bool m_disposed = false;
};
