#include "features/lists/common/favorites_list_mixin.h"

#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"

FavoritesListMixin::FavoritesListMixin(ObjectListDependencies dependencies)
    : m_favoritesDeps(std::move(dependencies))
{ }

FavoritesListMixin::~FavoritesListMixin() = default;

QCoro::Task<std::optional<QVSorting>> FavoritesListMixin::getFavoritesSorting()
{
    const auto &sortings =
        MissingListDependencyException::check(m_favoritesDeps.sortings, "the sorting repository");
    std::optional<QVSorting> sorting =
        co_await sortings->getSorting(QString::fromLatin1(sortingListId), QVSortingListType::favorites);
    // Resetting the favourites' order keeps its record, marked deleted.
    if (sorting && sorting->state == QVObjectState::deleted)
        co_return std::nullopt;
    co_return sorting;
}

QCoro::Task<QList<QVTask>> FavoritesListMixin::getFavoriteTasks()
{
    const auto &tasks = MissingListDependencyException::check(m_favoritesDeps.tasks, "the task repository");
    co_return co_await tasks->getFavoriteObjects();
}

QCoro::Task<QList<QVProject>> FavoritesListMixin::getFavoriteProjects()
{
    const auto &projects =
        MissingListDependencyException::check(m_favoritesDeps.projects, "the project repository");
    QList<QVProject> found = co_await projects->getFavoriteObjects();
    if (found.isEmpty())
        co_return found;
    co_return sorted(std::move(found), co_await getFavoritesSorting());
}

QCoro::Task<QList<QVContext>> FavoritesListMixin::getFavoriteContexts()
{
    const auto &contexts =
        MissingListDependencyException::check(m_favoritesDeps.contexts, "the context repository");
    QList<QVContext> found = co_await contexts->getFavoriteObjects();
    if (found.isEmpty())
        co_return found;
    co_return sorted(std::move(found), co_await getFavoritesSorting());
}

QCoro::Task<QList<QVFolder>> FavoritesListMixin::getFavoriteFolders()
{
    const auto &folders =
        MissingListDependencyException::check(m_favoritesDeps.folders, "the folder repository");
    QList<QVFolder> found = co_await folders->getFavoriteObjects();
    if (found.isEmpty())
        co_return found;
    co_return sorted(std::move(found), co_await getFavoritesSorting());
}

QCoro::Task<QList<QVProject>> FavoritesListMixin::getFavoriteProjects(std::optional<QVSorting> sorting)
{
    const auto &projects =
        MissingListDependencyException::check(m_favoritesDeps.projects, "the project repository");
    co_return sorted(co_await projects->getFavoriteObjects(), sorting);
}

QCoro::Task<QList<QVContext>> FavoritesListMixin::getFavoriteContexts(std::optional<QVSorting> sorting)
{
    const auto &contexts =
        MissingListDependencyException::check(m_favoritesDeps.contexts, "the context repository");
    co_return sorted(co_await contexts->getFavoriteObjects(), sorting);
}

QCoro::Task<QList<QVFolder>> FavoritesListMixin::getFavoriteFolders(std::optional<QVSorting> sorting)
{
    const auto &folders =
        MissingListDependencyException::check(m_favoritesDeps.folders, "the folder repository");
    co_return sorted(co_await folders->getFavoriteObjects(), sorting);
}
