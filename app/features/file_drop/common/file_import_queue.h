#pragma once

#include <coroutine>
#include <deque>

// Lets one file import run at a time in the whole program: two imports of the same new content
// must not both find it missing and both insert it. Imports wait in the order they asked.
//
//     const FileImportQueue::Turn turn = co_await FileImportQueue::turn();
class FileImportQueue
{
public:
    // Held while an import runs; the next waiting import starts (from the event loop) when it ends.
    class Turn
    {
    public:
        Turn() = default;
        Turn(Turn &&other) noexcept
            : m_held(other.m_held)
        {
            other.m_held = false;
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn();

    private:
        friend class FileImportQueue;
        explicit Turn(bool held)
            : m_held(held)
        { }
        bool m_held = false;
    };

    struct Awaiter
    {
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting);
        Turn await_resume() const noexcept { return Turn(true); }
    };

    static Awaiter turn() { return {}; }
    // Whether an import runs now.
    static bool isBusy();

private:
    static void release();
};
