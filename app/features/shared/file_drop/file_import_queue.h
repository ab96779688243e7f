#pragma once

#include <coroutine>
#include <deque>

// Lets one file import of a program run at a time: two imports of the same new content must not
// both find it missing and both insert it. Imports wait in the order they asked. Each program has
// one queue, handed to its imports with their services.
//
//     const FileImportQueue::Turn turn = co_await queue.turn();
class FileImportQueue
{
public:
    FileImportQueue() = default;
    FileImportQueue(const FileImportQueue &) = delete;
    FileImportQueue &operator=(const FileImportQueue &) = delete;

    // Held while an import runs; the next waiting import starts (from the event loop) when it ends.
    class Turn
    {
    public:
        Turn() = default;
        Turn(Turn &&other) noexcept
            : m_queue(other.m_queue)
        {
            other.m_queue = nullptr;
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn();

    private:
        friend class FileImportQueue;
        explicit Turn(FileImportQueue *queue)
            : m_queue(queue)
        { }
        FileImportQueue *m_queue = nullptr;
    };

    struct Awaiter
    {
        FileImportQueue *queue;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting);
        Turn await_resume() const noexcept { return Turn(queue); }
    };

    Awaiter turn() { return { this }; }
    // Whether an import runs now.
    bool isBusy() const { return m_busy; }

private:
    void release();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};
