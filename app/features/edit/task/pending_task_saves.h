#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <utility>

// The task saves still running, program-wide. A save asked for in an editor runs to its end after
// the editor and its state holder have gone; the shell awaits `waitForAll` before it quits so that
// quitting never cuts a save short.
class PendingTaskSaves
{
public:
    // Runs `save` as a pending save and hands on its result or error.
    template<typename T> static QCoro::Task<T> run(QCoro::Task<T> save)
    {
        const Pending pending;
        co_return co_await std::move(save);
    }

    static int count();

    struct Awaiter
    {
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const noexcept { }
    };
    // Completes (from the event loop) once no save is running; at once when none is.
    static Awaiter waitForAll() { return {}; }

    // Counts one save for as long as it lives (a save asked for counts before it starts).
    struct Pending
    {
        Pending();
        ~Pending();
        Pending(const Pending &) = delete;
        Pending &operator=(const Pending &) = delete;
    };
};
