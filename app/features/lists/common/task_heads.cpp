/*
 * Replaces the keys at the head of several lists with whole tasks, using a single read. The row
 * budget is shared out first, then the uuids within it are collected, read together and moved back
 * into place. The lists are changed through their pointers, so they must stay alive and unaltered
 * while the read is awaited.
 */
#include "features/lists/common/task_heads.h"

#include "core/domain/model/qv_task.h"
#include "core/domain/repository/task_repository.h"

#include <QtCore/QHash>

#include <algorithm>

namespace task_heads {

QCoro::Task<bool> complete(std::shared_ptr<TaskRepository> tasks, QList<QList<QVTask> *> lists,
                           qsizetype wholeRows)
{
    bool whole = true;
    QList<qsizetype> wholeCounts;
    qsizetype budget = wholeRows;
    // With a budget of 5, lists of 3 and 4 tasks get counts of 3 and 2. Recurring tasks use up
    // budget too, although they are not read.
    for (const QList<QVTask> *list : std::as_const(lists)) {
        wholeCounts.append(std::min(budget, list->size()));
        budget -= wholeCounts.last();
    }
    QStringList heads;
    for (qsizetype l = 0; l < lists.size(); ++l) {
        const QList<QVTask> &list = *lists[l];
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].repetition)
                continue;
            if (i < wholeCounts[l])
                heads.append(list[i].uuid);
            else
                whole = false;
        }
    }
    if (heads.isEmpty())
        co_return whole;
    QHash<QString, QVTask> read =
        co_await tasks->getTasksMappedByUuid(heads, { QVObjectState::active, QVObjectState::completed });
    for (qsizetype l = 0; l < lists.size(); ++l) {
        QList<QVTask> &list = *lists[l];
        for (qsizetype i = 0; i < wholeCounts[l]; ++i) {
            if (list[i].repetition)
                continue;
            auto found = read.find(list[i].uuid);
            // A task that is no longer active or completed is missing from the result.
            if (found != read.end())
                list[i] = std::move(*found);
            else
                whole = false;
        }
    }
    co_return whole;
}

} // namespace task_heads
