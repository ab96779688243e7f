#include "features/lists/priority_context/get_counters_info_use_case.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "features/lists/priority_context/priority_type.h"

GetCountersInfoUseCase::GetCountersInfoUseCase(PriorityContextDependencies dependencies)
    : m_deps(std::move(dependencies))
{ }

QCoro::Task<QSet<QString>> GetCountersInfoUseCase::activePriorityContexts()
{
    const auto &contexts = MissingListDependencyException::check(m_deps.contexts, "the context repository");
    QStringList uuids;
    for (PriorityType type : PriorityTypes::all())
        uuids.append(PriorityTypes::contextUuid(type));
    QSet<QString> active;
    for (const QVContext &context : co_await contexts->getContextsByUuids(uuids, { QVObjectState::active }))
        active.insert(context.uuid);
    co_return active;
}

QCoro::Task<QMap<QString, qint64>> GetCountersInfoUseCase::call()
{
    const auto &tasks = MissingListDependencyException::check(m_deps.lists.tasks, "the task repository");
    const auto &projects =
        MissingListDependencyException::check(m_deps.lists.projects, "the project repository");
    const QSet<QString> active = co_await activePriorityContexts();
    QMap<QString, qint64> counters;
    for (PriorityType type : PriorityTypes::all()) {
        const QString uuid = PriorityTypes::contextUuid(type);
        counters.insert(PriorityTypes::taskCounterKey(type),
                        active.contains(uuid) ? co_await tasks->getTaskCountByContext(uuid) : 0);
    }
    for (PriorityType type : PriorityTypes::all()) {
        const QString uuid = PriorityTypes::contextUuid(type);
        counters.insert(PriorityTypes::projectCounterKey(type),
                        active.contains(uuid) ? co_await projects->getProjectCountByContext(uuid) : 0);
    }
    co_return counters;
}
