/*
 * Reads and writes tasks through one shared data source, adding rules only where tasks are saved.
 * Saving first refuses an active task without a project, then opens a transaction and hands its
 * handle to a static coroutine, which reopens a completed project before it stamps and writes the
 * task. The project and the task thus go through the same transaction handle and the same clock.
 * Status changes take a shorter path that writes a fixed set of columns and applies none of these
 * rules. The remaining methods choose the states, object type or column to ask for and leave the
 * query to the data source.
 */
#include "core/data/repository/task_data_repository.h"

#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/cascade_sync_fields.h"
#include "core/data/repository/failed_task.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/repository_errors.h"
#include "core/data/repository/status_rows.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

// The reads only forward and return the data source's task: it reads what it needs of the data
// source before it first waits, so a repository dropped meanwhile does no harm.

namespace {

// The states used when a caller gives none: the uuid lookup without a state list and the count by
// project. Deleted, archived and hidden tasks stay out of both, so a caller who needs them must
// use the overload that takes states.
const QList<QVObjectState> activeAndCompletedTasks = { QVObjectState::active, QVObjectState::completed };

} // namespace

TaskDataRepository::TaskDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    // Uses the member, because the parameter has been moved from and is null by now.
    initNowCorrector(m_dataSource->serverClock());
}

TaskDataRepository::TaskDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock)
    : m_dataSource(std::move(dataSource))
{
    // Takes the clock as given and does not ask the data source for one, so work inside a
    // transaction stamps its rows with the same clock as the repository that started it.
    m_clock = std::move(clock);
}

// Checks the task, then runs save inside a transaction. This is not a coroutine, so a broken rule
// is returned as a failed task, where a throw would leave the call itself before there was a task
// to await.
QCoro::Task<qint64> TaskDataRepository::saveTask(QVTask task)
{
    // Only active tasks need a project; a completed or archived one without a parent passes. save
    // relies on this check when it dereferences parentUuid.
    if (task.state == QVObjectState::active && !task.parentUuid)
        return failedTask<qint64>(
            std::make_exception_ptr(MissingValueException(QStringLiteral("An active task needs a project"))));
    // The closure owns copies of the clock and the task and does not capture the repository, since
    // this method returns while the transaction may still be running.
    return m_dataSource->transaction<qint64>(
        [clock = m_clock, task = std::move(task)](std::shared_ptr<DataSource> handle) {
            // Work has to go through the handle received here; writes made through m_dataSource
            // would not be tied to this transaction. save takes its arguments by value, so its
            // coroutine frame keeps them after the closure is gone.
            return save(std::move(handle), clock, task);
        });
}

// Body of saveTask's transaction, static so that it cannot reach into a repository that may be
// gone after a wait. An active task must arrive with a parentUuid.
QCoro::Task<qint64> TaskDataRepository::save(std::shared_ptr<DataSource> source, ServerClock clock,
                                             QVTask task)
{
    if (task.state == QVObjectState::active) {
        // Built over the transaction's handle, so the project is read and written in the same
        // transaction as the task.
        ProjectDataRepository projects(source, clock);
        std::optional<QVProject> project = co_await projects.getProject(*task.parentUuid);
        // Only a completed project is reopened. If the project is not found, or is in another
        // state such as archived, it is left alone and the task is still saved.
        if (project && project->state == QVObjectState::completed) {
            project->state = QVObjectState::active;
            project->completionDate = std::nullopt;
            // The names cover the two fields set just above, together with the uuid and the
            // changed date. Keep the list in step with the fields this block changes.
            cascade_sync_fields::restate(*project,
                                         { field_names::uuid, field_names::changedDate, field_names::state,
                                           field_names::completionDate });
            co_await projects.saveProject(*project, std::nullopt);
        }
    }
    // Replaces whatever sync flag and change date the caller supplied. Only this copy is stamped:
    // the caller gets back the number from saveObject and must read the task again to see the new
    // date.
    task.isSynced = false;
    task.changedDate = co_await clock.now();
    co_return co_await source->saveObject(task);
}

// Batch form of saveTask. As a coroutine it may simply throw: the exception is kept in the task
// and reaches whoever awaits it.
QCoro::Task<QList<qint64>> TaskDataRepository::saveTasks(QList<QVTask> tasks)
{
    // The whole list is checked before anything is written. With three tasks of which the second
    // is active and has no project, the exception comes before the transaction opens, and the
    // first is not saved either.
    for (const QVTask &task : std::as_const(tasks))
        if (task.state == QVObjectState::active && !task.parentUuid)
            throw MissingValueException(QStringLiteral("An active task needs a project"));
    // An empty batch gives an empty list without opening a transaction. The check above has
    // nothing to look at in that case.
    if (tasks.isEmpty())
        co_return {};
    // A reference of its own keeps the data source alive through the wait below, even if the
    // repository is destroyed meanwhile. The clock is likewise copied into the closure before the
    // first suspension.
    const std::shared_ptr<DataSource> source = m_dataSource;
    co_return co_await source->transaction<QList<qint64>>(
        [clock = m_clock, tasks = std::move(tasks)](std::shared_ptr<DataSource> handle) {
            return saveAll(std::move(handle), clock, tasks);
        });
}

// Body of saveTasks' transaction. It relies on the check made there: each active task has a
// parentUuid, which is dereferenced below without another test.
QCoro::Task<QList<qint64>> TaskDataRepository::saveAll(std::shared_ptr<DataSource> source, ServerClock clock,
                                                       QList<QVTask> tasks)
{
    // The completed projects of active tasks reopen first, each once, as saveTask does.
    QSet<QString> parents;
    // The set removes duplicates. Five active tasks spread over two projects give two uuids, so a
    // project is looked up and reopened once instead of once per task. Tasks in other states add
    // nothing, as they do not reopen a project.
    for (const QVTask &task : std::as_const(tasks))
        if (task.state == QVObjectState::active)
            parents.insert(*task.parentUuid);
    // A batch without active tasks skips the project lookup altogether.
    if (!parents.isEmpty()) {
        ProjectDataRepository projects(source, clock);
        // One lookup fetches the projects together. A uuid for which no project comes back is
        // passed over, and its tasks are still saved.
        for (QVProject project : co_await projects.getProjectsByUuids(parents.values())) {
            if (project.state != QVObjectState::completed)
                continue;
            project.state = QVObjectState::active;
            project.completionDate = std::nullopt;
            cascade_sync_fields::restate(project,
                                         { field_names::uuid, field_names::changedDate, field_names::state,
                                           field_names::completionDate });
            co_await projects.saveProject(project, std::nullopt);
        }
    }
    // Read once for the batch, so all its tasks carry the same changedDate, where separate
    // saveTask calls would each ask the clock.
    const QDateTime now = co_await clock.now();
    // Stamping thousands of tasks copies them (the list is shared): work for another thread.
    tasks = co_await QtConcurrent::run([tasks = std::move(tasks), now]() mutable {
        // The loop needs write access, which detaches the shared list and so makes the copy here,
        // on the worker thread. The closure owns its list and is mutable because it changes it;
        // the coroutine touches tasks again only after the result has been assigned back.
        for (QVTask &task : tasks) {
            task.isSynced = false;
            task.changedDate = now;
        }
        return tasks;
    });
    // These pointers lead into the elements of tasks. The list must not be changed, detached or
    // moved until saveObjects has finished; both lists live in the coroutine frame, which lasts
    // through that wait.
    QList<const QVBaseObject *> objects;
    objects.reserve(tasks.size());
    // Reading through as_const avoids a detach, which would copy the tasks once more.
    for (const QVTask &task : std::as_const(tasks))
        objects.append(&task);
    co_return co_await source->saveObjects(QVObjectType::task, objects);
}

QCoro::Task<std::optional<QVTask>> TaskDataRepository::getTask(QString uuid)
{
    return m_dataSource->getObject<QVTask>(std::move(uuid));
}

// Finds active and completed tasks only, so a uuid of a deleted or archived task is missing from
// the result.
QCoro::Task<QList<QVTask>> TaskDataRepository::getTasksByUuids(QStringList uuids)
{
    return m_dataSource->getObjectsByUuids<QVTask>(std::move(uuids), activeAndCompletedTasks);
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTasksByUuids(QStringList uuids, QList<QVObjectState> states)
{
    return m_dataSource->getObjectsByUuids<QVTask>(std::move(uuids), std::move(states));
}

QCoro::Task<QHash<QString, QVTask>> TaskDataRepository::getTasksMappedByUuid(QStringList uuids,
                                                                             QList<QVObjectState> states)
{
    return m_dataSource->getTasksMappedByUuid(std::move(uuids), std::move(states));
}

// An absent statuses list is handed on as absent, which the data source can tell apart from an
// empty one.
QCoro::Task<QList<QVTask>> TaskDataRepository::getAllTasks(QList<QVObjectState> states,
                                                           std::optional<QList<QVObjectStatus>> statuses)
{
    return m_dataSource->getAllObjects<QVTask>(std::move(states), std::move(statuses));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getFavoriteTasks()
{
    return m_dataSource->getFavoriteObjects<QVTask>();
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getFavoriteObjects()
{
    return getFavoriteTasks();
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTasksByParent(QString parentUuid,
                                                                QList<QVObjectState> states,
                                                                QList<QVObjectStatus> statuses)
{
    return m_dataSource->getObjectsByParent<QVTask>(std::move(parentUuid), std::move(states),
                                                    std::move(statuses));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTaskKeysByParent(QString parentUuid,
                                                                   QList<QVObjectState> states,
                                                                   QList<QVObjectStatus> statuses)
{
    return m_dataSource->getTaskKeysByParent(std::move(parentUuid), std::move(states), std::move(statuses));
}

QCoro::Task<std::optional<TaskListHead>>
TaskDataRepository::getTaskHeadByParent(QString parentUuid, QList<QVObjectStatus> openStatuses,
                                        QList<QVObjectStatus> statuses, std::optional<QVSortingType> type,
                                        QStringList named, qsizetype rows)
{
    // A coroutine, unlike the plain forwarding reads, so nothing placed after this await may use
    // the repository's members. openStatuses and statuses have the same type, and swapping them
    // would still compile.
    co_return co_await m_dataSource->getTaskHeadByParent(std::move(parentUuid), std::move(openStatuses),
                                                         std::move(statuses), type, std::move(named), rows);
}

QCoro::Task<std::optional<TaskListHead>> TaskDataRepository::getTaskHeadWithoutPriority(qsizetype rows)
{
    co_return co_await m_dataSource->getTaskHeadWithoutPriority(rows);
}

QCoro::Task<std::optional<TaskListHead>>
TaskDataRepository::getTaskHeadByContext(QString contextUuid, std::optional<QVSortingType> type,
                                         QStringList named, qsizetype rows)
{
    co_return co_await m_dataSource->getTaskHeadByContext(std::move(contextUuid), type, std::move(named),
                                                          rows);
}

QCoro::Task<std::optional<TaskListHead>> TaskDataRepository::getNoContextTaskHead(qsizetype rows)
{
    return m_dataSource->getNoContextTaskHead(rows);
}

// Takes internal numeric ids and groups the tasks by them, whereas getTasksByParent takes the uuid
// of a single parent.
QCoro::Task<QHash<qint64, QList<QVTask>>> TaskDataRepository::getTasksByParents(QList<qint64> parentIds)
{
    return m_dataSource->getObjectsByParents<QVTask>(std::move(parentIds));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getEndingSeriesByParents(QList<qint64> parentIds)
{
    return m_dataSource->getEndingSeriesByParents(std::move(parentIds));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTasksByContext(QString contextUuid,
                                                                 QList<QVObjectState> states)
{
    return m_dataSource->getObjectsByContext<QVTask>(std::move(contextUuid), std::move(states));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTaskKeysByContext(QString contextUuid,
                                                                    QList<QVObjectState> states)
{
    return m_dataSource->getTaskKeysByContext(std::move(contextUuid), std::move(states));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTasksWithoutPriority()
{
    return m_dataSource->getObjectsWithoutPriority<QVTask>();
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTaskKeysWithoutPriority()
{
    return m_dataSource->getTaskKeysWithoutPriority();
}

QCoro::Task<QStringList> TaskDataRepository::getParentTitleBreadcrumb(QString parentUuid)
{
    // The path is climbed through projects, starting at the parent itself, so the caller passes a
    // project's uuid and not the task's. The last argument selects what is collected at each step,
    // here titles.
    return m_dataSource->getParentBreadcrumb(std::move(parentUuid), QVObjectType::project,
                                             QStringLiteral("title"));
}

QCoro::Task<QHash<QString, QStringList>>
TaskDataRepository::getParentTitleBreadcrumbList(QStringList projectUuids)
{
    return m_dataSource->getParentBreadcrumbList(std::move(projectUuids), QVObjectType::project,
                                                 QStringLiteral("title"));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTasksByDate(QDateTime day, bool alsoAvailable,
                                                              bool completed)
{
    return m_dataSource->getObjectsByDate<QVTask>(std::move(day), alsoAvailable, completed);
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getTaskKeysByDate(QDateTime day, bool alsoAvailable,
                                                                 bool completed)
{
    return m_dataSource->getTaskKeysByDate(std::move(day), alsoAvailable, completed);
}

QCoro::Task<std::optional<TaskListHead>>
TaskDataRepository::getTaskHeadByDate(QDateTime day, std::optional<QVSortingType> type, QStringList named,
                                      qsizetype rows)
{
    co_return co_await m_dataSource->getTaskHeadByDate(std::move(day), type, std::move(named), rows);
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getRecurringTasksByDate(QDateTime day,
                                                                       QList<QVObjectState> states)
{
    return m_dataSource->getRecurringTasksByDate(std::move(day), std::move(states));
}

QCoro::Task<SeriesRead> TaskDataRepository::getRecurringSeriesByDate(QDateTime day,
                                                                     QList<QVObjectState> states)
{
    return m_dataSource->getRecurringSeriesByDate(std::move(day), std::move(states));
}

QCoro::Task<QList<QVTask>> TaskDataRepository::getRecurringTasksBeforeDate(QDateTime day)
{
    return m_dataSource->getRecurringTasksBeforeDate(std::move(day));
}

QCoro::Task<std::pair<QList<QVTask>, QSet<QString>>> TaskDataRepository::getCompletedTasks()
{
    return m_dataSource->getCompletedTasks();
}

QCoro::Task<qint64> TaskDataRepository::getTaskCount()
{
    // Counts five states, including deleted and hidden tasks, so the total can be larger than the
    // sum of the counts by project, which cover active and completed tasks only.
    return m_dataSource->getObjectCount(QVObjectType::task,
                                        { QVObjectState::active, QVObjectState::deleted,
                                          QVObjectState::completed, QVObjectState::archived,
                                          QVObjectState::hidden });
}

QCoro::Task<qint64> TaskDataRepository::getTaskCountByParent(QString projectUuid)
{
    return m_dataSource->getChildCount(QVObjectType::task, std::move(projectUuid), false,
                                       activeAndCompletedTasks);
}

QCoro::Task<QHash<qint64, ProjectTaskCounts>>
TaskDataRepository::getTaskCountsByParents(QList<qint64> parentIds, QList<QVObjectStatus> statuses)
{
    return m_dataSource->getTaskCountsByParents(std::move(parentIds), std::move(statuses));
}

QCoro::Task<qint64> TaskDataRepository::getTaskCountByContext(QString contextUuid)
{
    return m_dataSource->getObjectCountByContext(QVObjectType::task, std::move(contextUuid));
}

QCoro::Task<QHash<qint64, qint64>> TaskDataRepository::getTaskCountByContexts(QList<qint64> contextIds)
{
    return m_dataSource->getObjectCountByContexts(QVObjectType::task, std::move(contextIds));
}

QCoro::Task<qint64> TaskDataRepository::getTaskCountByDate(QDateTime day)
{
    return m_dataSource->getObjectCountByDate(QVObjectType::task, std::move(day));
}

QCoro::Task<qint64> TaskDataRepository::getTaskCountWithoutPriority()
{
    return m_dataSource->getObjectCountWithoutPriority(QVObjectType::task);
}

// Entry for callers that hold only the base type. A task is copied into saveTask before this
// returns, so the same project check and stamping apply and the reference need not outlive the
// call.
QCoro::Task<qint64> TaskDataRepository::saveObject(const QVBaseObject &object)
{
    if (const auto *task = dynamic_cast<const QVTask *>(&object))
        return saveTask(*task);
    // Another object type gives a failed task that names the type, and nothing is written.
    return failedTask<qint64>(std::make_exception_ptr(UnimplementedError(
        QStringLiteral("Task storage cannot save %1").arg(enumText(object.objectType())))));
}

QCoro::Task<std::optional<QVTask>> TaskDataRepository::getObject(QString uuid)
{
    return getTask(std::move(uuid));
}

QCoro::Task<std::optional<QVTask>> TaskDataRepository::getObjectById(qint64 internalId)
{
    return m_dataSource->getObjectById<QVTask>(internalId);
}

// Uses the overload without states, so this too returns active and completed tasks only.
QCoro::Task<QList<QVTask>> TaskDataRepository::getObjectsByUuids(QStringList uuids)
{
    return getTasksByUuids(std::move(uuids));
}

QCoro::Task<QStringList> TaskDataRepository::getParentUuidBreadcrumb(QString uuid)
{
    // The walk waits twice and needs the data source after the first wait, so it gets its own
    // reference.
    return uuidBreadcrumb(m_dataSource, std::move(uuid));
}

// Builds the path of project uuids with the task's own uuid last. If the parent's breadcrumb is
// [a, b], task t gives [a, b, t]; a task without a parent gives [t], and an unknown uuid gives an
// empty list.
QCoro::Task<QStringList> TaskDataRepository::uuidBreadcrumb(std::shared_ptr<DataSource> source, QString uuid)
{
    const std::optional<QVTask> task = co_await source->getObject<QVTask>(uuid);
    if (!task)
        co_return QStringList();
    QStringList path;
    if (task->parentUuid)
        path = co_await source->getParentBreadcrumb(*task->parentUuid, QVObjectType::project,
                                                    QStringLiteral("uuid"));
    path.append(task->uuid);
    co_return path;
}

// Writes only the status columns plus, because of the final true, the repetition and the start and
// end dates. A changed title or state in the passed tasks is not stored. The clock is not read, so
// callers must set changedDate themselves; the sync flag is cleared for them. No project is
// reopened either.
QCoro::Task<> TaskDataRepository::saveStatusChanges(QList<QVTask> tasks)
{
    return status_rows::save(m_dataSource, QVObjectType::task, std::move(tasks), true);
}
