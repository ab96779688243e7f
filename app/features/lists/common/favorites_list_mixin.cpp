/*
 * Reads the favourites from their repositories and puts folders, contexts and projects into the
 * one stored order. The overloads without an argument read that order on every call; those with
 * one let a caller that loads several kinds read it once and pass it along. The former return to
 * this object after their first await, so it must stay alive until they finish.
 */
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
    const auto &sortings = m_favoritesDeps.sortings;
    std::optional<QVSorting> sorting =
        co_await sortings->getSorting(QString::fromLatin1(sortingListId), QVSortingListType::favorites);
    // Resetting the favourites' order keeps its record, marked deleted.
    if (sorting && sorting->state == QVObjectState::deleted)
        co_return std::nullopt;
    // A missing record passes through here as nullopt, so callers see the same result as after a
    // reset.
    co_return sorting;
}

QCoro::Task<QList<QVTask>> FavoritesListMixin::getFavoriteTasks()
{
    const auto &tasks = m_favoritesDeps.tasks;
    // No sorting is applied here, unlike for the other three kinds.
    co_return co_await tasks->getFavoriteObjects();
}

QCoro::Task<QList<QVProject>> FavoritesListMixin::getFavoriteProjects()
{
    const auto &projects = m_favoritesDeps.projects;
    QList<QVProject> found = co_await projects->getFavoriteObjects();
    // Without favourites the order is not read at all, which spares a repository call.
    if (found.isEmpty())
        co_return found;
    co_return sorted(std::move(found), co_await getFavoritesSorting());
}

QCoro::Task<QList<QVContext>> FavoritesListMixin::getFavoriteContexts()
{
    const auto &contexts = m_favoritesDeps.contexts;
    QList<QVContext> found = co_await contexts->getFavoriteObjects();
    // As for projects, the order is read only when there is something to sort.
    if (found.isEmpty())
        co_return found;
    co_return sorted(std::move(found), co_await getFavoritesSorting());
}

QCoro::Task<QList<QVFolder>> FavoritesListMixin::getFavoriteFolders()
{
    const auto &folders = m_favoritesDeps.folders;
    QList<QVFolder> found = co_await folders->getFavoriteObjects();
    if (found.isEmpty())
        co_return found;
    co_return sorted(std::move(found), co_await getFavoritesSorting());
}

// The order is taken by value, so the coroutine owns a copy while it waits for the repository; a
// reference could dangle once the caller moves on. An empty result skips the sorter.
QCoro::Task<QList<QVProject>> FavoritesListMixin::getFavoriteProjects(std::optional<QVSorting> sorting)
{
    const auto &projects = m_favoritesDeps.projects;
    co_return sorted(co_await projects->getFavoriteObjects(), sorting);
}

QCoro::Task<QList<QVContext>> FavoritesListMixin::getFavoriteContexts(std::optional<QVSorting> sorting)
{
    const auto &contexts = m_favoritesDeps.contexts;
    co_return sorted(co_await contexts->getFavoriteObjects(), sorting);
}

QCoro::Task<QList<QVFolder>> FavoritesListMixin::getFavoriteFolders(std::optional<QVSorting> sorting)
{
    const auto &folders = m_favoritesDeps.folders;
    co_return sorted(co_await folders->getFavoriteObjects(), sorting);
}
