/*
 * Grants the gate at once in `await_ready` when it is free, else queues the coroutine in
 * `await_suspend`. `unlock` passes ownership on before resuming, so a woken waiter does not check
 * again.
 */
#include "core/data/database/async_gate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

bool AsyncGate::LockAwaiter::await_ready() const noexcept
{
    if (m_gate.m_locked || !m_gate.m_waiters.empty())
        return false;
    m_gate.m_locked = true;
    return true;
}

void AsyncGate::LockAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_gate.m_waiters.push_back(waiter);
}

void AsyncGate::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // The gate stays locked: it now belongs to the first waiter.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    // Without an application object there is no event loop to post to, so the waiter runs inside
    // this call.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [next] { next.resume(); }, Qt::QueuedConnection);
    else
        next.resume();
}
