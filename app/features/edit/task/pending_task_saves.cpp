/*
 * Keeps a program-wide count and a list of suspended coroutines. The last `Pending` to be
 * destroyed schedules every waiting handle on the event loop, while a wait begun at zero never
 * suspends.
 */
#include "features/edit/task/pending_task_saves.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <vector>

namespace {

int running = 0;
std::vector<std::coroutine_handle<>> &waiting()
{
    static std::vector<std::coroutine_handle<>> handles;
    return handles;
}

} // namespace

PendingTaskSaves::Pending::Pending()
{
    ++running;
}

PendingTaskSaves::Pending::~Pending()
{
    if (--running > 0)
        return;
    std::vector<std::coroutine_handle<>> resumed;
    // Emptying the shared list first keeps each handle from being resumed twice.
    resumed.swap(waiting());
    for (const std::coroutine_handle<> handle : resumed)
        QTimer::singleShot(0, QCoreApplication::instance(), [handle] { handle.resume(); });
}

int PendingTaskSaves::count()
{
    return running;
}

bool PendingTaskSaves::Awaiter::await_ready() const noexcept
{
    return running == 0;
}

void PendingTaskSaves::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    waiting().push_back(handle);
}
