/*
 * Counts the tasks and projects of the priority contexts. The uuids of the priority types are
 * first resolved to the internal ids of active contexts; those ids go into one query for tasks and
 * one for projects, and the results are laid out under fixed keys. call() returns only the counts
 * of read(), while activePriorityContexts() does the lookup alone.
 */
#include "features/lists/priority_context/get_counters_info_use_case.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "features/lists/priority_context/priority_type.h"

GetCountersInfoUseCase::GetCountersInfoUseCase(PriorityContextDependencies dependencies)
    : m_deps(std::move(dependencies))
{ }

QCoro::Task<QHash<QString, qint64>> GetCountersInfoUseCase::activePriorityContextIds()
{
    const auto &contexts = m_deps.contexts;
    QStringList uuids;
    for (PriorityType type : PriorityTypes::all())
        uuids.append(PriorityTypes::contextUuid(type));
    QHash<QString, qint64> active;
    // A context without an internal id is dropped as well, since the counts are keyed by that id;
    // it then counts as not there.
    for (const QVContext &context : co_await contexts->getContextsByUuids(uuids, { QVObjectState::active })) {
        if (context.internalId)
            active.insert(context.uuid, *context.internalId);
    }
    co_return active;
}

QCoro::Task<QSet<QString>> GetCountersInfoUseCase::activePriorityContexts()
{
    const QHash<QString, qint64> active = co_await activePriorityContextIds();
    co_return QSet<QString>(active.keyBegin(), active.keyEnd());
}

QCoro::Task<QMap<QString, qint64>> GetCountersInfoUseCase::call()
{
    co_return (co_await read()).counts;
}

QCoro::Task<GetCountersInfoUseCase::Counters> GetCountersInfoUseCase::read()
{
    const auto &tasks = m_deps.lists.tasks;
    const auto &projects = m_deps.lists.projects;
    const QHash<QString, qint64> active = co_await activePriorityContextIds();
    // The subtree counts of the four contexts in one grouped statement per kind.
    QHash<qint64, qint64> taskCounts;
    QHash<qint64, qint64> projectCounts;
    // With no active context both queries are skipped, and the empty maps lead to zeros.
    if (!active.isEmpty()) {
        const QList<qint64> ids = active.values();
        taskCounts = co_await tasks->getTaskCountByContexts(ids);
        projectCounts = co_await projects->getProjectCountByContexts(ids);
    }
    QMap<QString, qint64> counters;
    for (PriorityType type : PriorityTypes::all()) {
        const auto id = active.constFind(PriorityTypes::contextUuid(type));
        // The iterator may be dereferenced only when the context was found. If "priority1" has id
        // 7, the task counts are {7: 3} and the project counts lack 7, its counters are 3 and 0; a
        // context not found gets 0 for both.
        const bool there = id != active.cend();
        counters.insert(PriorityTypes::taskCounterKey(type), there ? taskCounts.value(*id, 0) : 0);
        counters.insert(PriorityTypes::projectCounterKey(type), there ? projectCounts.value(*id, 0) : 0);
    }
    // The set comes from the same lookup as the counts, so a context missing from it has zero
    // counters.
    co_return Counters { std::move(counters), QSet<QString>(active.keyBegin(), active.keyEnd()) };
}
