#include "features/lists/common/context_list_mixin.h"

#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/list_sorter.h"

namespace {

QList<QVObjectState> statesWith(bool includeCompleted)
{
    QList<QVObjectState> states { QVObjectState::active };
    if (includeCompleted)
        states.append(QVObjectState::completed);
    return states;
}

} // namespace

ContextListMixin::ContextListMixin(ObjectListDependencies dependencies)
    : m_contextDeps(std::move(dependencies))
{ }

ContextListMixin::~ContextListMixin() = default;

const QStringList &ContextListMixin::colorContextUuids()
{
    static const QStringList uuids = { QStringLiteral("aqua"),        QStringLiteral("blue"),
                                       QStringLiteral("brown"),       QStringLiteral("deep_purple"),
                                       QStringLiteral("gold"),        QStringLiteral("grey"),
                                       QStringLiteral("light_green"), QStringLiteral("orange"),
                                       QStringLiteral("purple"),      QStringLiteral("red") };
    return uuids;
}

QCoro::Task<std::optional<QVSorting>> ContextListMixin::contextSorting(QString listId)
{
    const auto &sortings = m_contextDeps.sortings;
    co_return co_await sortings->getSorting(listId, QVSortingListType::context);
}

QCoro::Task<ObjectsResult<QVContext>> ContextListMixin::getRootContexts()
{
    const auto &contexts = m_contextDeps.contexts;
    ObjectsResult<QVContext> result = splitObjects(co_await contexts->getRootContexts());
    if (!result.active.isEmpty())
        ListSorter::sort(result.active, {}, co_await contextSorting(QString::fromLatin1(rootSortingListId)));
    co_return result;
}

QCoro::Task<ObjectsResult<QVContext>> ContextListMixin::getColorContexts()
{
    const auto &contexts = m_contextDeps.contexts;
    ObjectsResult<QVContext> result;
    result.active = co_await contexts->getContextsByUuids(colorContextUuids(), { QVObjectState::active });
    if (!result.active.isEmpty())
        ListSorter::sort(result.active, {}, co_await contextSorting(QString::fromLatin1(colorUuid)));
    co_return result;
}

QCoro::Task<ObjectsResult<QVContext>> ContextListMixin::getContextsByContext(QString contextUuid)
{
    const auto &contexts = m_contextDeps.contexts;
    ObjectsResult<QVContext> result =
        splitObjects(co_await contexts->getContextsByParent(contextUuid, { QVObjectState::active }));
    if (!result.active.isEmpty())
        ListSorter::sort(result.active, {}, co_await contextSorting(contextUuid));
    co_return result;
}

QCoro::Task<ObjectsResult<QVProject>> ContextListMixin::getProjectsByContext(QString contextUuid,
                                                                             bool includeCompletedProjects)
{
    const auto &projects = m_contextDeps.projects;
    const QList<QVProject> found =
        co_await projects->getProjectsByContext(contextUuid, statesWith(includeCompletedProjects));
    const std::optional<QVSorting> sorting = co_await contextSorting(contextUuid);
    ObjectsResult<QVProject> result = splitObjects(found);
    if (!result.active.isEmpty())
        ListSorter::sort(result.active, {}, sorting);
    if (includeCompletedProjects && !result.completed.isEmpty())
        ListSorter::sort(result.completed);
    co_return result;
}

QCoro::Task<QList<QVTask>> ContextListMixin::getTasksByContext(QString contextUuid,
                                                               bool includeCompletedTasks)
{
    const auto &tasks = m_contextDeps.tasks;
    co_return co_await tasks->getTasksByContext(contextUuid, statesWith(includeCompletedTasks));
}

QCoro::Task<QList<QVTask>> ContextListMixin::getTaskKeysByContext(QString contextUuid)
{
    const auto &tasks = m_contextDeps.tasks;
    co_return co_await tasks->getTaskKeysByContext(contextUuid, statesWith(true));
}

void ContextListMixin::sortNoContextTasks(QList<QVTask> &tasks)
{
    const auto rank = [](QStringView parent) {
        if (parent == u"vorn_box")
            return 0;
        if (parent == u"1_step_actions")
            return 1;
        return 2;
    };
    // Views, not copies: thousands of tasks are compared many times each.
    const auto parentOf = [](const QVTask &task) {
        return task.parentUuid ? QStringView(*task.parentUuid) : QStringView();
    };
    ListSorter::sort<QVTask>(tasks, [rank, parentOf](const QVTask &a, const QVTask &b) {
        const QStringView parentA = parentOf(a);
        const QStringView parentB = parentOf(b);
        const int rankA = rank(parentA);
        const int rankB = rank(parentB);
        if (rankA != rankB)
            return rankA < rankB ? PreConditionResult::less : PreConditionResult::greater;
        if (parentA == parentB)
            return PreConditionResult::ignore;
        // Plain code-unit order of the uuids, not the titles.
        return parentA < parentB ? PreConditionResult::less : PreConditionResult::greater;
    });
}
