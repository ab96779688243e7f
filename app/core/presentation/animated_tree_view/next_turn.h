#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <coroutine>

// Awaiting a NextTurn resumes the coroutine from the event loop, after the events queued before it.
struct NextTurn
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};
