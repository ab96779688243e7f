/*
 * Reads contexts, projects and tasks through the repositories and orders the first two by the
 * stored sorting of their level. Those reads share one path: fetch, separate active from completed
 * where both can occur, then sort the active part with the sorting found under the level's list
 * id. Task reads hand back the repository's list as it comes. sortNoContextTasks stands apart: it
 * uses no repository and reorders the given list in place, parent by parent.
 */
#include "features/lists/common/context_list_mixin.h"

#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/list_sorter.h"

#include <QtCore/QHash>

#include <algorithm>
#include <numeric>
#include <vector>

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

// The id is taken by value so that it lives in the coroutine's frame while the lookup is
// suspended.
QCoro::Task<std::optional<QVSorting>> ContextListMixin::contextSorting(QString listId)
{
    const auto &sortings = m_contextDeps.sortings;
    co_return co_await sortings->getSorting(listId, QVSortingListType::context);
}

QCoro::Task<ObjectsResult<QVContext>> ContextListMixin::getRootContexts()
{
    const auto &contexts = m_contextDeps.contexts;
    ObjectsResult<QVContext> result = splitObjects(co_await contexts->getRootContexts());
    // An empty level skips the sorting lookup. contextSorting is called on this object after the
    // first await, so the mixin must still be alive when the read resumes.
    if (!result.active.isEmpty())
        ListSorter::sort(result.active, {}, co_await contextSorting(QString::fromLatin1(rootSortingListId)));
    co_return result;
}

QCoro::Task<ObjectsResult<QVContext>> ContextListMixin::getColorContexts()
{
    const auto &contexts = m_contextDeps.contexts;
    ObjectsResult<QVContext> result;
    // Only active contexts are requested, so the answer goes straight into `active` without a
    // split.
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
    // Looked up before the split, so this await takes place even when there turns out to be no
    // active project to sort.
    const std::optional<QVSorting> sorting = co_await contextSorting(contextUuid);
    ObjectsResult<QVProject> result = splitObjects(found);
    if (!result.active.isEmpty())
        ListSorter::sort(result.active, {}, sorting);
    // splitObjects also puts a project here whose state is active but whose status is not the
    // default one. Without the flag such projects may still be returned in `completed`, in
    // repository order.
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

// Turns parents into group numbers, then lets ListSorter work on integers. For tasks whose parents
// are p2, vorn_box, p2, 1_step_actions, `parentOf` is 0, 1, 0, 2, `byOrder` is 1, 2, 0,
// `groupOfParent` is 2, 0, 1 and `groups` becomes 2, 0, 2, 1.
void ContextListMixin::sortNoContextTasks(QList<QVTask> &tasks)
{
    // The tasks are grouped by parent: the inbox, the one-step actions, then the other parents in
    // the plain code-unit order of their uuids, not their titles.
    const auto rank = [](QStringView parent) {
        if (parent == u"vorn_box")
            return 0;
        if (parent == u"1_step_actions")
            return 1;
        return 2;
    };
    const auto before = [rank](QStringView a, QStringView b) {
        const int rankA = rank(a);
        const int rankB = rank(b);
        // Two different parents can tie only at rank 2, so the uuid comparison decides just among
        // the other parents.
        return rankA != rankB ? rankA < rankB : a < b;
    };
    // Each task's parent is looked up once (views, not copies), mostly as the one of the task
    // before; the sort then compares group numbers.
    QHash<QStringView, int> parentIndex;
    // The views point into the parentUuid strings of `tasks`, so the list must stay untouched
    // until the group numbers are complete.
    std::vector<QStringView> parents;
    std::vector<int> parentOf;
    parentOf.reserve(size_t(tasks.size()));
    for (const QVTask &task : std::as_const(tasks)) {
        // A task without a parent gets a null view, which equals an empty uuid and so shares its
        // group. That group has rank 2 and comes first among the other parents.
        const QStringView parent = task.parentUuid ? QStringView(*task.parentUuid) : QStringView();
        if (!parentOf.empty() && parent == parents[size_t(parentOf.back())]) {
            parentOf.push_back(parentOf.back());
            continue;
        }
        auto found = parentIndex.constFind(parent);
        if (found == parentIndex.cend()) {
            // The size before the push_back is the index the new parent is about to get.
            found = parentIndex.insert(parent, int(parents.size()));
            parents.push_back(parent);
        }
        parentOf.push_back(*found);
    }
    std::vector<int> byOrder(parents.size());
    std::iota(byOrder.begin(), byOrder.end(), 0);
    std::sort(byOrder.begin(), byOrder.end(),
              [&](int a, int b) { return before(parents[size_t(a)], parents[size_t(b)]); });
    std::vector<int> groupOfParent(parents.size());
    // Inverts the order: `byOrder` leads from place to parent, `groupOfParent` from parent to
    // place.
    for (size_t place = 0; place < byOrder.size(); ++place)
        groupOfParent[size_t(byOrder[place])] = int(place);
    // Runs parallel to `tasks`, one number per task in input order, so both must keep the same
    // length.
    std::vector<int> groups;
    groups.reserve(parentOf.size());
    for (const int parent : parentOf)
        groups.push_back(groupOfParent[size_t(parent)]);
    ListSorter::sortInGroups(tasks, groups);
}
