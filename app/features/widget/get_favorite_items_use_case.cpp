/*
 * Gathers the favourites of four kinds into one list, kind after kind. The favourites' sorting is
 * read first because each later step takes it: folders, contexts and projects as an argument of
 * their read, tasks through the options of the list helper. call() passes copies to a free
 * coroutine, so the task does not refer to the use case.
 */
#include "features/widget/get_favorite_items_use_case.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "features/lists/common/favorites_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"

namespace {

QCoro::Task<QList<WidgetListItemData>> favoriteItems(ObjectListDependencies dependencies,
                                                     WidgetDataMapper mapper)
{
    FavoritesListMixin favorites(dependencies);
    const std::optional<QVSorting> sorting = co_await favorites.getFavoritesSorting();
    QList<WidgetListItemData> rows;
    const QList<QVFolder> folders = co_await favorites.getFavoriteFolders(sorting);
    for (const QVFolder &folder : folders)
        rows.append(co_await mapper.mapFolder(folder));
    const QList<QVContext> contexts = co_await favorites.getFavoriteContexts(sorting);
    for (const QVContext &context : contexts)
        rows.append(co_await mapper.mapContext(context));
    const QList<QVProject> projects = co_await favorites.getFavoriteProjects(sorting);
    // No context is passed, here or for the tasks below, so the rows keep all their context chips.
    for (const QVProject &project : projects)
        rows.append(co_await mapper.mapProject(project));
    ListItemsHelperMixin helper(dependencies.rows);
    PrepareTaskListOptions options;
    options.fetchRepetitionEvents = false;
    options.sorting = sorting;
    // The inner read finishes before the helper starts. It takes no sorting, so the tasks' order
    // has to come from the options set above.
    const ObjectsResult<QVTask> tasks =
        co_await helper.prepareTaskList(co_await favorites.getFavoriteTasks(), options);
    for (const QVTask &task : tasks.active)
        rows.append(co_await mapper.mapTask(task));
    co_return rows;
}

} // namespace

GetFavoriteItemsUseCase::GetFavoriteItemsUseCase(ObjectListDependencies dependencies, WidgetDataMapper mapper)
    : m_dependencies(std::move(dependencies))
    , m_mapper(std::move(mapper))
{ }

QCoro::Task<QList<WidgetListItemData>> GetFavoriteItemsUseCase::call() const
{
    return favoriteItems(m_dependencies, m_mapper);
}
