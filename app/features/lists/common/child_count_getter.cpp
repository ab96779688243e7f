/*
 * Works out the open task counts of many projects with few reads. One grouped query settles the
 * projects without ending series at once. Only for the rest are the ending series and their events
 * loaded, and their occurrences are then evaluated on another thread, where the remaining counts
 * are added to the same map. Arguments are taken by value because the coroutine uses them after it
 * has been suspended.
 */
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
        // A project without an internal id cannot be a key of the result and is left out.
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
    // has an open occurrence. An endless series always has one; only the series that can end and
    // their events are read.
    QHash<qint64, qint64> counts;
    QList<qint64> missing;
    for (qint64 id : std::as_const(ids)) {
        const auto found = perProject.constFind(id);
        // The query returned nothing for this project, so it gets no entry.
        if (found == perProject.cend())
            continue;
        // A project with an ending series waits for its events. Otherwise the sum is final: 2
        // one-off tasks and 1 endless series give 3, and a project without series takes its task
        // total. A count of 0 is not stored.
        if (found->hasEndingSeries)
            missing.append(id);
        else if (const qint64 open =
                     found->hasSeries ? found->oneOffTasks + found->endlessSeries : found->tasks;
                 open > 0)
            counts.insert(id, open);
    }
    if (missing.isEmpty())
        co_return counts;
    const QList<QVTask> series = co_await tasks->getEndingSeriesByParents(missing);
    // Tasks name their project by uuid while the counts are keyed by internal id, so this map
    // leads from one to the other.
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
    // The events of all series are fetched in one call, not one call per project.
    QHash<QString, QList<QVEvent>> eventsByTask;
    if (!recurring.isEmpty())
        eventsByTask = co_await events->getEventsGroupedByObject(recurring);
    // The occurrences of thousands of series are long pure work: done off the UI thread.
    co_return co_await runOffThread([counts = std::move(counts), missing = std::move(missing),
                                     seriesByProject = std::move(seriesByProject),
                                     eventsByTask = std::move(eventsByTask), perProject]() mutable {
        // The lambda owns the containers it works on, so nothing is shared with the waiting
        // thread.
        for (qint64 id : std::as_const(missing)) {
            const auto projectSeries = seriesByProject.constFind(id);
            // A project for which no ending series came back still gets its one-off tasks and
            // endless series.
            const qint64 ending = projectSeries == seriesByProject.cend()
                ? 0
                : ListItemsHelper::prepareTaskList(*projectSeries, eventsByTask).active.size();
            const ProjectTaskCounts known = perProject.value(id);
            // With 2 one-off tasks, 1 endless series and 3 ending series of which 1 is still
            // active, open is 2 and the stored count is 4.
            const qint64 open = ending + known.endlessSeries;
            if (open > 0 || known.oneOffTasks > 0)
                counts.insert(id, known.oneOffTasks + open);
        }
        return counts;
    });
}
