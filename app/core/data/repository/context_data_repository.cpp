/*
 * Stores contexts and clears up after a deleted one. A save runs in a data-source transaction,
 * which stamps the record, writes it and, if its state is deleted, goes on to delete the active
 * sub-contexts and to take the uuid out of linked projects and tasks. The repositories that do
 * this are built over the transaction's handle and share the clock, so their work goes through the
 * same handle as the first write.
 */
#include "core/data/repository/context_data_repository.h"

#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/cascade_sync_fields.h"
#include "core/data/repository/failed_task.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

// The reads only forward and return the data source's task (see TaskDataRepository).

namespace {

const QList<QVObjectState> activeAndCompleted = { QVObjectState::active, QVObjectState::completed };

} // namespace

ContextDataRepository::ContextDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    // Reads through m_dataSource because the parameter was moved from in the initializer list and
    // is empty by now.
    initNowCorrector(m_dataSource->serverClock());
}

ContextDataRepository::ContextDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock)
    : m_dataSource(std::move(dataSource))
{
    // Uses the clock it is given, so a cascade keeps the clock of the save that began it and does
    // not ask the handle for another.
    m_clock = std::move(clock);
}

QCoro::Task<qint64> ContextDataRepository::saveContext(QVContext context)
{
    // Captures copies and not the repository, since the work can go on after the repository is
    // gone. The captured context is const inside the lambda, so each call of it hands save() a
    // fresh, unstamped copy.
    return m_dataSource->transaction<qint64>(
        [clock = m_clock, context = std::move(context)](std::shared_ptr<DataSource> handle) {
            return save(std::move(handle), clock, context);
        });
}

QCoro::Task<qint64> ContextDataRepository::save(std::shared_ptr<DataSource> source, ServerClock clock,
                                                QVContext context)
{
    context.isSynced = false;
    // The time must be fetched before the write, as it is stored in the same record.
    context.changedDate = co_await clock.now();
    const qint64 id = co_await source->saveObject(context);
    // The context's own row is written first; any state other than deleted ends here, so an
    // ordinary save touches no other object.
    if (context.state != QVObjectState::deleted)
        co_return id;

    // Each sub-context clears its own sub-tree and links the same way.
    ContextDataRepository contexts(source, clock);
    // Asks for active sub-contexts only, whereas the project and task lookups below also take
    // completed ones.
    const QList<QVContext> children =
        co_await source->getObjectsByParent<QVContext>(context.uuid, { QVObjectState::active }, {});
    for (QVContext child : children) {
        child.state = QVObjectState::deleted;
        // Names the fields that this step changes on the child. changedDate is among them because
        // the child's own save() stamps it.
        cascade_sync_fields::add(child, { field_names::uuid, field_names::changedDate, field_names::state });
        // Recursion works depth first. With A holding B and B holding C, deleting A saves B, which
        // saves C; C's links are cleared first, then B's, then A's.
        co_await contexts.saveContext(child);
    }

    const QStringList unlinked = { field_names::uuid, field_names::changedDate, field_names::contexts };
    ProjectDataRepository projects(source, clock);
    // Must be read after the loop over the children, which may have saved the same projects. A
    // project linked to A, B and X, where B is a child of A, already holds only A and X here and
    // ends with X; a copy read earlier would write B back.
    const QList<QVProject> linkedProjects =
        co_await projects.getProjectsByContext(context.uuid, activeAndCompleted);
    for (QVProject project : linkedProjects) {
        project.contextUuids.removeAll(context.uuid);
        cascade_sync_fields::add(project, unlinked);
        // The project stays and only loses a link, so there is no archived decision to hand down.
        co_await projects.saveProject(project, std::nullopt);
    }
    TaskDataRepository tasks(source, clock);
    const QList<QVTask> linkedTasks = co_await tasks.getTasksByContext(context.uuid, activeAndCompleted);
    for (QVTask task : linkedTasks) {
        // removeAll also covers a uuid that is listed more than once.
        task.contextUuids.removeAll(context.uuid);
        cascade_sync_fields::add(task, unlinked);
        co_await tasks.saveTask(task);
    }
    co_return id;
}

QCoro::Task<std::optional<QVContext>> ContextDataRepository::getContext(QString uuid)
{
    return m_dataSource->getObject<QVContext>(std::move(uuid));
}

QCoro::Task<QList<QVContext>> ContextDataRepository::getContextsByUuids(QStringList uuids,
                                                                        QList<QVObjectState> states)
{
    return m_dataSource->getContextsByUuids(std::move(uuids), std::move(states));
}

QCoro::Task<QList<QVContext>> ContextDataRepository::getAllContexts(QList<QVObjectState> states)
{
    return m_dataSource->getAllObjects<QVContext>(std::move(states));
}

QCoro::Task<QList<std::shared_ptr<const QVContext>>>
ContextDataRepository::getTreeContexts(QList<QVObjectState> states)
{
    return m_dataSource->getTreeContexts(std::move(states));
}

QCoro::Task<QList<QVContext>> ContextDataRepository::getRootContexts()
{
    return m_dataSource->getRootObjects<QVContext>({ QVObjectState::active });
}

QCoro::Task<QList<QVContext>> ContextDataRepository::getFavoriteContexts()
{
    return m_dataSource->getFavoriteObjects<QVContext>();
}

QCoro::Task<QList<QVContext>> ContextDataRepository::getFavoriteObjects()
{
    return getFavoriteContexts();
}

QCoro::Task<QList<QVContext>> ContextDataRepository::getContextsByParent(QString contextUuid,
                                                                         QList<QVObjectState> states)
{
    return m_dataSource->getObjectsByParent<QVContext>(std::move(contextUuid), std::move(states), {});
}

QCoro::Task<QHash<QString, QStringList>>
ContextDataRepository::getParentTitleBreadcrumbList(QStringList contextUuids)
{
    return m_dataSource->getParentBreadcrumbList(std::move(contextUuids), QVObjectType::context,
                                                 QStringLiteral("title"));
}

QCoro::Task<qint64> ContextDataRepository::getContextCount(QList<QVObjectState> states,
                                                           QStringList uuidsToIgnore)
{
    return m_dataSource->getObjectCount(QVObjectType::context, std::move(states), std::nullopt,
                                        std::move(uuidsToIgnore));
}

QCoro::Task<qint64> ContextDataRepository::getChildCount(QString contextUuid)
{
    return m_dataSource->getChildCount(QVObjectType::context, std::move(contextUuid), true,
                                       { QVObjectState::active });
}

QCoro::Task<QHash<qint64, qint64>> ContextDataRepository::getChildCountByParents(QList<qint64> contextIds)
{
    // Counts completed children as well as active ones but asks for the default status only, so
    // its number can differ from getChildCount, which asks for active ones and names no status.
    return m_dataSource->getChildCountMap(QVObjectType::context, std::move(contextIds), true,
                                          activeAndCompleted, { QVObjectStatus::defaultStatus });
}

QCoro::Task<qint64> ContextDataRepository::saveObject(const QVBaseObject &object)
{
    // The pointer form of dynamic_cast gives null for another type instead of throwing.
    // saveContext takes its argument by value, so the returned task does not depend on the
    // caller's object.
    if (const auto *context = dynamic_cast<const QVContext *>(&object))
        return saveContext(*context);
    // The error travels in the task, so callers meet it where they await, not at the call itself.
    return failedTask<qint64>(std::make_exception_ptr(UnimplementedError(
        QStringLiteral("Context storage cannot save %1").arg(enumText(object.objectType())))));
}

QCoro::Task<std::optional<QVContext>> ContextDataRepository::getObject(QString uuid)
{
    return getContext(std::move(uuid));
}

QCoro::Task<std::optional<QVContext>> ContextDataRepository::getObjectById(qint64 internalId)
{
    return m_dataSource->getObjectById<QVContext>(internalId);
}

QCoro::Task<QList<QVContext>> ContextDataRepository::getObjectsByUuids(QStringList uuids)
{
    return getContextsByUuids(std::move(uuids), { QVObjectState::active });
}

QCoro::Task<QStringList> ContextDataRepository::getParentUuidBreadcrumb(QString uuid)
{
    return m_dataSource->getParentBreadcrumb(std::move(uuid), QVObjectType::context, QStringLiteral("uuid"));
}
