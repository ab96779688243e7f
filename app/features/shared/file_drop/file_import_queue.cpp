#include "features/shared/file_drop/file_import_queue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

FileImportQueue::Turn::~Turn()
{
    if (m_queue)
        m_queue->release();
}

bool FileImportQueue::Awaiter::await_ready() const noexcept
{
    if (queue->m_busy)
        return false;
    queue->m_busy = true;
    return true;
}

void FileImportQueue::Awaiter::await_suspend(std::coroutine_handle<> waiting)
{
    queue->m_waiting.push_back(waiting);
}

void FileImportQueue::release()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The turn passes on directly (still busy); the next import resumes from the event loop, not
    // inside the finishing one.
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    QTimer::singleShot(0, QCoreApplication::instance(), [next] { next.resume(); });
}
