#pragma once

#include "core/domain/model/qv_task.h"

#include <QtCore/QList>

// The head of a list of tasks, read without reading the rest of the list: the open one-off tasks
// that can come first (as keys, see TaskRepository::getTaskKeysByParent), the ones a stored manual
// order names, and the recurring tasks of the list whole (or those that can come first, the others
// counted in `seriesRowsLeft`). Ordered by the list's rule, its open rows begin with the list's own
// first rows.
struct TaskListHead
{
    QList<QVTask> tasks;
    // How many of `tasks` are open one-off tasks, and how many the whole list holds.
    qsizetype openOneOffs = 0;
    qint64 openOneOffCount = 0;
    // Recurring tasks left out of `tasks` that each give the list one open row.
    qint64 seriesRowsLeft = 0;
};
