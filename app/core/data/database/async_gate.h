#pragma once

#include <QtCore/QtGlobal>

#include <coroutine>
#include <deque>

// A first-come, first-served lock for coroutines on the UI thread. `co_await gate.lock()` resumes
// once the caller holds the gate; `unlock()` hands it straight to the longest waiting coroutine (no
// other caller can slip in between) and resumes that one from the event loop, so a long queue never
// grows the stack. Not thread-safe: lock and unlock on the thread that runs the event loop.
class AsyncGate
{
public:
    class LockAwaiter
    {
    public:
        explicit LockAwaiter(AsyncGate &gate)
            : m_gate(gate)
        { }
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept { }

    private:
        AsyncGate &m_gate;
    };

    AsyncGate() = default;
    AsyncGate(const AsyncGate &) = delete;
    AsyncGate &operator=(const AsyncGate &) = delete;

    [[nodiscard]] LockAwaiter lock() { return LockAwaiter(*this); }
    void unlock();

    bool isLocked() const { return m_locked; }
    qsizetype waiting() const { return qsizetype(m_waiters.size()); }

private:
    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

// Unlocks the gate when it goes out of scope (also when the coroutine that holds it fails).
class AsyncGateHolder
{
public:
    explicit AsyncGateHolder(AsyncGate &gate)
        : m_gate(&gate)
    { }
    ~AsyncGateHolder()
    {
        if (m_gate)
            m_gate->unlock();
    }
    AsyncGateHolder(const AsyncGateHolder &) = delete;
    AsyncGateHolder &operator=(const AsyncGateHolder &) = delete;

    void release()
    {
        if (m_gate)
            m_gate->unlock();
        m_gate = nullptr;
    }

private:
    AsyncGate *m_gate;
};
