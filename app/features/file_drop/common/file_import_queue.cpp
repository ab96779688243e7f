/*
 * Serialises imports with one program-wide busy flag and a queue of suspended coroutines. A caller
 * that finds the flag clear takes it without suspending; later ones are parked, and an ending Turn
 * resumes the oldest or clears the flag. Nothing here locks, so all calls must come from one
 * thread.
 */
#include "features/file_drop/common/file_import_queue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

namespace {

struct QueueState
{
    bool busy = false;
    std::deque<std::coroutine_handle<>> waiting;
};

QueueState &queue()
{
    static QueueState state;
    return state;
}

} // namespace

FileImportQueue::Turn::~Turn()
{
    // A moved-from Turn has m_held false, so moving a turn never releases it twice.
    if (m_held)
        FileImportQueue::release();
}

bool FileImportQueue::Awaiter::await_ready() const noexcept
{
    if (queue().busy)
        return false;
    queue().busy = true;
    return true;
}

void FileImportQueue::Awaiter::await_suspend(std::coroutine_handle<> waiting)
{
    queue().waiting.push_back(waiting);
}

bool FileImportQueue::isBusy()
{
    return queue().busy;
}

void FileImportQueue::release()
{
    QueueState &state = queue();
    if (state.waiting.empty()) {
        state.busy = false;
        return;
    }
    // The turn passes on directly (still busy); the next import resumes from the event loop, not
    // inside the finishing one.
    const std::coroutine_handle<> next = state.waiting.front();
    state.waiting.pop_front();
    QTimer::singleShot(0, QCoreApplication::instance(), [next] { next.resume(); });
}
