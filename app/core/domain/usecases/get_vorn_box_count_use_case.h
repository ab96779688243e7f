#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVEvent;
class QVTask;

// The inbox's active tasks, split into overdue and not yet overdue.
struct VornBoxCountResult
{
    int overdueTaskCount = 0;
    int taskCount = 0;
    // As the daily plan's: the phrase alone, or the digits beside the other count; none for none.
    std::optional<QString> overdueTasksTitle;
    std::optional<QString> tasksTitle;
};

// Counts the unsorted inbox. A recurring task counts as overdue once its first open occurrence (or
// its last day) has passed, and not at all once every occurrence up to its last day is done.
class GetVornBoxCountUseCase
{
public:
    struct Sources
    {
        // The active tasks whose parent is the inbox, with the default status.
        std::function<QCoro::Task<QList<QVTask>>()> inboxTasks;
        // The completion and skip events of a task.
        std::function<QCoro::Task<QList<QVEvent>>(QString uuid)> eventsOf;
    };

    explicit GetVornBoxCountUseCase(Sources sources);

    // None when the inbox holds no counted task.
    QCoro::Task<std::optional<VornBoxCountResult>> call();

private:
    Sources m_sources;
};
