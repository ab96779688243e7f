/*
 * Stores projects and answers queries about them through the data source. A save opens a
 * transaction, stamps the project with the clock and, if the project is not active, first rewrites
 * its tasks through a TaskDataRepository on the same handle and then writes the project itself.
 * Reads add the project type and, in places, a fixed list of states before they forward the call.
 * Status changes take a separate path through status_rows and do not run the task cascade found
 * here.
 */
#include "core/data/repository/project_data_repository.h"

#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/cascade_sync_fields.h"
#include "core/data/repository/failed_task.h"
#include "core/data/repository/status_rows.h"
#include "core/data/repository/task_data_repository.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

// The reads only forward and return the data source's task (see TaskDataRepository).

namespace {

// Deleted is left out on purpose: lookups by uuid list, root projects, the counts by parent and
// the task cascade all pass this list and so ask for nothing deleted.
const QList<QVObjectState> activeAndCompletedProjects = { QVObjectState::active, QVObjectState::completed };

} // namespace

// The data source must not be null, because its clock is fetched at once. The fetch goes through
// the member, since the parameter has been moved from and is already empty in the body.
ProjectDataRepository::ProjectDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    initNowCorrector(m_dataSource->serverClock());
}

// Takes the clock as given and does not ask the data source for one, so a cascade stamps its rows
// with the same clock as the repository that started it.
ProjectDataRepository::ProjectDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock)
    : m_dataSource(std::move(dataSource))
{
    m_clock = std::move(clock);
}

QCoro::Task<qint64> ProjectDataRepository::saveProject(QVProject project, std::optional<bool> parentArchived)
{
    // The lambda captures copies of the clock and the project instead of this, so the work can go
    // on after the repository is gone.
    return m_dataSource->transaction<qint64>(
        [clock = m_clock, project = std::move(project), parentArchived](std::shared_ptr<DataSource> handle) {
            // The handle replaces m_dataSource here; writing through the member would bypass the
            // transaction's handle. The arguments are taken by value, so the coroutine holds its
            // own copies and does not depend on the lambda's captures.
            return save(std::move(handle), clock, project, parentArchived);
        });
}

// Writes the tasks first and the project last, all through the given source. An exception from any
// awaited step leaves the method at that point, so the project is not written after a task has
// failed to save.
QCoro::Task<qint64> ProjectDataRepository::save(std::shared_ptr<DataSource> source, ServerClock clock,
                                                QVProject project, std::optional<bool> parentArchived)
{
    // Overrides whatever the caller passed, so each save leaves the project marked as not yet
    // synced.
    project.isSynced = false;
    // The caller's changedDate is replaced too. A clock that fails ends the save here, before a
    // task or the project is written.
    project.changedDate = co_await clock.now();
    // A project that leaves the active state takes its tasks along; reactivating it does not.
    if (project.state != QVObjectState::active) {
        const bool deleting = project.state == QVObjectState::deleted;
        // A value from the caller wins over the project's own status. With no value, an archived
        // project gives true; with false passed in, the same archived project gives false.
        const bool archivedLine = parentArchived.value_or(project.objectStatus == QVObjectStatus::archived);
        // Built on the same source, so the reads and writes of tasks stay on the transaction's
        // handle. The pointer is copied rather than moved because the project is saved through it
        // at the end.
        TaskDataRepository tasks(source, clock);
        // Tasks that are already deleted are not fetched, so completing a project cannot bring
        // them back as completed.
        const QList<QVTask> children = co_await tasks.getTasksByParent(
            project.uuid, activeAndCompletedProjects,
            { QVObjectStatus::defaultStatus, QVObjectStatus::archived, QVObjectStatus::cancelled });
        // Each task is a copy, since the list is const and the fields are changed below.
        for (QVTask task : children) {
            // Deletion spares archived tasks unless the archived line itself is being deleted.
            // Deleting a project with default status and no parentArchived gives archivedLine
            // false: its archived task is skipped and keeps its state, while its default task
            // becomes deleted. Completing a project has no such exception.
            if (deleting && task.objectStatus == QVObjectStatus::archived && !archivedLine)
                continue;
            // Must be worked out before task.state is overwritten below, or no task would count as
            // active any more. Tasks completed earlier keep their own completion date, and
            // deletion leaves the date alone.
            const bool inherits =
                project.state == QVObjectState::completed && task.state == QVObjectState::active;
            if (inherits)
                task.completionDate = project.completionDate;
            task.state = project.state;
            // Beside uuid and changedDate, the list names just what this loop changed, so the
            // completion date joins it only when it was inherited.
            QStringList names = { field_names::uuid, field_names::changedDate, field_names::state };
            if (inherits)
                names.append(field_names::completionDate);
            cascade_sync_fields::restate(task, names);
            // Awaited inside the loop, so the tasks are saved one after another and the first
            // failure stops the rest.
            co_await tasks.saveTask(task);
        }
    }
    // The number returned for the project becomes the result of the whole save; the results of the
    // task saves are dropped.
    co_return co_await source->saveObject(project);
}

// Passes no list of states, unlike the lookup by several uuids, so both need a look when the
// handling of deleted projects changes.
QCoro::Task<std::optional<QVProject>> ProjectDataRepository::getProject(QString uuid)
{
    return m_dataSource->getObject<QVProject>(std::move(uuid));
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getProjectsByUuids(QStringList uuids)
{
    return m_dataSource->getObjectsByUuids<QVProject>(std::move(uuids), activeAndCompletedProjects);
}

QCoro::Task<QList<QVProject>>
ProjectDataRepository::getAllProjects(QList<QVObjectState> states,
                                      std::optional<QList<QVObjectStatus>> statuses)
{
    return m_dataSource->getAllObjects<QVProject>(std::move(states), std::move(statuses));
}

QCoro::Task<QList<std::shared_ptr<const QVProject>>>
ProjectDataRepository::getTreeProjects(QList<QVObjectState> states,
                                       std::optional<QList<QVObjectStatus>> statuses)
{
    return m_dataSource->getTreeProjects(std::move(states), std::move(statuses));
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getRootProjects()
{
    return m_dataSource->getRootObjects<QVProject>(activeAndCompletedProjects);
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getFavoriteProjects()
{
    return m_dataSource->getFavoriteObjects<QVProject>();
}

// Same list as getFavoriteProjects, offered under the name that is not tied to projects.
QCoro::Task<QList<QVProject>> ProjectDataRepository::getFavoriteObjects()
{
    return getFavoriteProjects();
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getProjectsByParent(QString folderUuid,
                                                                         QList<QVObjectState> states,
                                                                         QList<QVObjectStatus> statuses)
{
    return m_dataSource->getObjectsByParent<QVProject>(std::move(folderUuid), std::move(states),
                                                       std::move(statuses));
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getProjectsByContext(QString contextUuid,
                                                                          QList<QVObjectState> states)
{
    return m_dataSource->getObjectsByContext<QVProject>(std::move(contextUuid), std::move(states));
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getProjectsWithoutPriority()
{
    return m_dataSource->getObjectsWithoutPriority<QVProject>();
}

QCoro::Task<QHash<QString, qint64>> ProjectDataRepository::getProjectIconIdMap(QStringList projectUuids)
{
    return m_dataSource->getProjectIconIdMap(std::move(projectUuids));
}

// The uuid is that of the parent, so the lookup is told to start at a folder, not at a project.
QCoro::Task<QStringList> ProjectDataRepository::getParentTitleBreadcrumb(QString parentUuid)
{
    return m_dataSource->getParentBreadcrumb(std::move(parentUuid), QVObjectType::folder,
                                             QStringLiteral("title"));
}

QCoro::Task<QHash<QString, QStringList>>
ProjectDataRepository::getParentTitleBreadcrumbList(QStringList folderUuids)
{
    return m_dataSource->getParentBreadcrumbList(std::move(folderUuids), QVObjectType::folder,
                                                 QStringLiteral("title"));
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getProjectsByDate(QDateTime day, bool alsoAvailable,
                                                                       bool completed)
{
    return m_dataSource->getObjectsByDate<QVProject>(std::move(day), alsoAvailable, completed);
}

QCoro::Task<qint64> ProjectDataRepository::getProjectCount(QList<QVObjectState> states,
                                                           std::optional<QList<QVObjectStatus>> statuses,
                                                           QStringList uuidsToIgnore)
{
    return m_dataSource->getObjectCount(QVObjectType::project, std::move(states), std::move(statuses),
                                        std::move(uuidsToIgnore));
}

QCoro::Task<qint64> ProjectDataRepository::getProjectCountByParent(QString folderUuid)
{
    return m_dataSource->getChildCount(QVObjectType::project, std::move(folderUuid), true,
                                       activeAndCompletedProjects);
}

// Takes numeric ids where the count for a single folder takes a uuid; both use the same states,
// but only this one lets the caller choose the statuses.
QCoro::Task<QHash<qint64, qint64>>
ProjectDataRepository::getProjectCountByParents(QList<qint64> folderIds, QList<QVObjectStatus> statuses)
{
    return m_dataSource->getChildCountMap(QVObjectType::project, std::move(folderIds), true,
                                          activeAndCompletedProjects, std::move(statuses));
}

QCoro::Task<qint64> ProjectDataRepository::getProjectCountByContext(QString contextUuid)
{
    return m_dataSource->getObjectCountByContext(QVObjectType::project, std::move(contextUuid));
}

QCoro::Task<QHash<qint64, qint64>> ProjectDataRepository::getProjectCountByContexts(QList<qint64> contextIds)
{
    return m_dataSource->getObjectCountByContexts(QVObjectType::project, std::move(contextIds));
}

QCoro::Task<qint64> ProjectDataRepository::getProjectCountWithoutPriority()
{
    return m_dataSource->getObjectCountWithoutPriority(QVObjectType::project);
}

// The project is copied into saveProject during the call, so the reference need not outlive it.
// With no parentArchived, the project's own status decides how archived tasks are treated. Any
// other type gets a task made from the error instead of a throw from this call.
QCoro::Task<qint64> ProjectDataRepository::saveObject(const QVBaseObject &object)
{
    if (const auto *project = dynamic_cast<const QVProject *>(&object))
        return saveProject(*project, std::nullopt);
    return failedTask<qint64>(std::make_exception_ptr(UnimplementedError(
        QStringLiteral("Project storage cannot save %1").arg(enumText(object.objectType())))));
}

QCoro::Task<std::optional<QVProject>> ProjectDataRepository::getObject(QString uuid)
{
    return getProject(std::move(uuid));
}

QCoro::Task<std::optional<QVProject>> ProjectDataRepository::getObjectById(qint64 internalId)
{
    return m_dataSource->getObjectById<QVProject>(internalId);
}

QCoro::Task<QList<QVProject>> ProjectDataRepository::getObjectsByUuids(QStringList uuids)
{
    return getProjectsByUuids(std::move(uuids));
}

// Starts from the project itself, hence the project type, and asks for uuids where the breadcrumbs
// above ask for titles.
QCoro::Task<QStringList> ProjectDataRepository::getParentUuidBreadcrumb(QString uuid)
{
    return m_dataSource->getParentBreadcrumb(std::move(uuid), QVObjectType::project, QStringLiteral("uuid"));
}

// Does not go through save, so the tasks are not touched by the cascade there, whatever the state
// of the projects passed in.
QCoro::Task<> ProjectDataRepository::saveStatusChanges(QList<QVProject> projects)
{
    return status_rows::save(m_dataSource, QVObjectType::project, std::move(projects), false);
}
