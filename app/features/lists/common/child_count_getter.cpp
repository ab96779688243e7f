#include "features/lists/common/child_count_getter.h"

#include "core/common/run_off_thread.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/task_repository.h"
#include "features/lists/common/list_items_helper.h"

QCoro::Task<QHash<qint64, qint64>> ChildCountGetter::getTaskCountMap(std::shared_ptr<TaskRepository> tasks,
                                                                     std::shared_ptr<EventRepository> events,
                                                                     QList<QVProject> projects,
                                                                     bool allowArchived)
{
    QList<qint64> ids;
    for (const QVProject &project : projects) {
        if (project.internalId)
            ids.append(*project.internalId);
    }
    if (ids.isEmpty())
        co_return {};
    QList<QVObjectStatus> statuses = { QVObjectStatus::defaultStatus };
    if (allowArchived)
        statuses.append(QVObjectStatus::archived);
    const QHash<qint64, ProjectTaskCounts> perProject = co_await tasks->getTaskCountsByParents(ids, statuses);

    // A project holding a recurring task counts its one-off tasks and each active series while it
    // has an open occurrence; only the series and their events are read.
    QHash<qint64, qint64> counts;
    QList<qint64> missing;
    for (qint64 id : std::as_const(ids)) {
        const auto found = perProject.constFind(id);
        if (found == perProject.cend())
            continue;
        if (found->hasSeries)
            missing.append(id);
        else if (found->tasks > 0)
            counts.insert(id, found->tasks);
    }
    if (missing.isEmpty())
        co_return counts;
    const QList<QVTask> series = co_await tasks->getActiveSeriesByParents(missing);
    QHash<QString, qint64> projectIds;
    for (const QVProject &project : std::as_const(projects)) {
        if (project.internalId)
            projectIds.insert(project.uuid, *project.internalId);
    }
    QHash<qint64, QList<QVTask>> seriesByProject;
    QStringList recurring;
    for (const QVTask &task : series) {
        const auto project = projectIds.constFind(task.parentUuid.value_or(QString()));
        if (project == projectIds.cend())
            continue;
        seriesByProject[*project].append(task);
        recurring.append(task.uuid);
    }
    QHash<QString, QList<QVEvent>> eventsByTask;
    if (!recurring.isEmpty()) {
        const QList<QVEvent> read = co_await events->getEventsByObjects(recurring);
        for (const QVEvent &event : read)
            eventsByTask[event.objectUuid].append(event);
    }
    // The occurrences of thousands of series are long pure work: done off the UI thread.
    co_return co_await runOffThread([counts = std::move(counts), missing = std::move(missing),
                                     seriesByProject = std::move(seriesByProject),
                                     eventsByTask = std::move(eventsByTask), perProject]() mutable {
        for (qint64 id : std::as_const(missing)) {
            const auto projectSeries = seriesByProject.constFind(id);
            const qint64 open = projectSeries == seriesByProject.cend()
                ? 0
                : ListItemsHelper::prepareTaskList(*projectSeries, eventsByTask).active.size();
            const qint64 oneOff = perProject.value(id).oneOffTasks;
            if (open > 0 || oneOff > 0)
                counts.insert(id, oneOff + open);
        }
        return counts;
    });
}
