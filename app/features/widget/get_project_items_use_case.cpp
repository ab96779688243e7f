/*
 * Lists the tasks of one project as widget rows. The project's stored sorting and its tasks are
 * read by the same uuid, the list helper combines them, and its active part is mapped row by row.
 */
#include "features/widget/get_project_items_use_case.h"

#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "features/lists/common/list_items_helper_mixin.h"

namespace {

QCoro::Task<QList<WidgetListItemData>> projectItems(QString uuid, ObjectListDependencies dependencies,
                                                    WidgetDataMapper mapper)
{
    const std::optional<QVSorting> sorting =
        co_await dependencies.sortings->getSorting(uuid, QVSortingListType::project);
    // The uuid is used as the tasks' parent key without looking up a project first.
    QList<QVTask> tasks = co_await dependencies.tasks->getTasksByParent(uuid);
    ListItemsHelperMixin helper(dependencies.rows);
    PrepareTaskListOptions options;
    options.sorting = sorting;
    const ObjectsResult<QVTask> prepared = co_await helper.prepareTaskList(std::move(tasks), options);
    QList<WidgetListItemData> rows;
    // Only the active group becomes rows. No context is passed to the mapper, so each row keeps
    // all its chips.
    for (const QVTask &task : prepared.active)
        rows.append(co_await mapper.mapTask(task));
    co_return rows;
}

} // namespace

GetProjectItemsUseCase::GetProjectItemsUseCase(QString projectUuid, ObjectListDependencies dependencies,
                                               WidgetDataMapper mapper)
    : m_projectUuid(std::move(projectUuid))
    , m_dependencies(std::move(dependencies))
    , m_mapper(std::move(mapper))
{ }

QCoro::Task<QList<WidgetListItemData>> GetProjectItemsUseCase::call() const
{
    return projectItems(m_projectUuid, m_dependencies, m_mapper);
}
