#include "features/lists/common/child_count_getter.h"

#include "core/common/service_locator.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/task_repository.h"
#include "features/lists/common/list_items_helper.h"

QCoro::Task<QHash<qint64, qint64>> ChildCountGetter::getTaskCountMap(QList<QVProject> projects,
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
    const std::shared_ptr<TaskRepository> tasks = locate<TaskRepository>();
    QHash<qint64, qint64> counts =
        co_await tasks->getTaskCountByParents(ids, { QVObjectState::active }, statuses);

    // Projects with recurring tasks count their series through the occurrences.
    QList<qint64> missing;
    for (qint64 id : std::as_const(ids)) {
        if (!counts.contains(id))
            missing.append(id);
    }
    if (missing.isEmpty())
        co_return counts;
    const QHash<qint64, QList<QVTask>> tasksByProject = co_await tasks->getTasksByParents(missing);
    QStringList recurring;
    for (const QList<QVTask> &projectTasks : tasksByProject) {
        for (const QVTask &task : projectTasks) {
            if (task.repetition)
                recurring.append(task.uuid);
        }
    }
    QHash<QString, QList<QVEvent>> eventsByTask;
    if (!recurring.isEmpty()) {
        const QList<QVEvent> events = co_await locate<EventRepository>()->getEventsByObjects(recurring);
        for (const QVEvent &event : events)
            eventsByTask[event.objectUuid].append(event);
    }
    for (auto it = tasksByProject.cbegin(); it != tasksByProject.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        counts.insert(it.key(), ListItemsHelper::prepareTaskList(it.value(), eventsByTask).active.size());
    }
    co_return counts;
}
