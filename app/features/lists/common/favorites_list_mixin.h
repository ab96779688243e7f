#pragma once

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/list_sorter.h"
#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <optional>

// The reads of the favourites: the active favourite folders, contexts, projects and tasks, and
// the one stored order ("root_favorites") that sorts all four kinds. Shared by the favourites list
// and by whatever else shows the favourites (an export). Repository errors reach the caller.
class FavoritesListMixin
{
public:
    static constexpr auto sortingListId = "root_favorites";

    explicit FavoritesListMixin(ObjectListDependencies dependencies);
    virtual ~FavoritesListMixin();

    // The stored order of the favourites; an order marked deleted (a reset) counts as none.
    QCoro::Task<std::optional<QVSorting>> getFavoritesSorting();
    // In the repository's order: the task rows are ordered while they are prepared.
    QCoro::Task<QList<QVTask>> getFavoriteTasks();
    // Sorted by the stored order, read for the call.
    QCoro::Task<QList<QVProject>> getFavoriteProjects();
    QCoro::Task<QList<QVContext>> getFavoriteContexts();
    QCoro::Task<QList<QVFolder>> getFavoriteFolders();
    // The same, sorted by an order the caller has read already.
    QCoro::Task<QList<QVProject>> getFavoriteProjects(std::optional<QVSorting> sorting);
    QCoro::Task<QList<QVContext>> getFavoriteContexts(std::optional<QVSorting> sorting);
    QCoro::Task<QList<QVFolder>> getFavoriteFolders(std::optional<QVSorting> sorting);

protected:
    const ObjectListDependencies &favoritesDependencies() const { return m_favoritesDeps; }

private:
    template<typename T> static QList<T> sorted(QList<T> objects, const std::optional<QVSorting> &sorting)
    {
        if (!objects.isEmpty())
            ListSorter::sort(objects, {}, sorting);
        return objects;
    }

    ObjectListDependencies m_favoritesDeps;
};
