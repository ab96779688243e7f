#pragma once

#include "core/domain/model/qv_task.h"

#include <QtCore/QList>
#include <QtCore/QSet>

// Recurring tasks as read, with the earlier read of the same series they may differ from: `tasks`
// holds what `earlier` held but for the tasks whose ids are in `written` (changed, added or gone)
// and, when `linksWritten`, for the contexts of any task. `earlier` shares the buffer of the list
// that read gave; it is empty when no earlier read is known to differ only so.
struct SeriesRead
{
    QList<QVTask> tasks;
    QList<QVTask> earlier;
    QSet<qint64> written;
    bool linksWritten = false;
};
