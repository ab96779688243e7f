#pragma once

#include "features/lists/common/favorite_list_type.h"
#include "features/lists/common/favorites_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"

#include <QtCore/QSet>

#include <memory>
#include <optional>

struct ListInfo;

// The favourites as a list: the sections "folders", "contexts", "projects" and "tasks", each only
// when the filter asks for it and it has rows, all ordered by the one stored order of the
// favourites. Keep the object alive until `call()` completes.
class GetFavoritesListUseCase : public FavoritesListMixin, public ListItemsHelperMixin
{
public:
    explicit GetFavoritesListUseCase(ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call(FavoriteListType listType);
    // The list as soon as its first screen can be shown: sections, titles and order as `call()`
    // gives them, but only the first rows, so that the sections past them cost no row reads.
    struct FirstScreen
    {
        std::shared_ptr<const ListInfo> info;
        bool whole = true; // the list has no rows past these
    };
    QCoro::Task<FirstScreen> getFirstScreen(FavoriteListType listType);
    // More rows than any window shows at once.
    static constexpr qsizetype kFirstScreenRows = 80;

    // The rows the tasks `uuids` have among the favourites now (those no longer favourites have
    // none) and the favourites' order. Nullopt when one of them is recurring: its row is placed by
    // a whole read.
    struct ChangedRows
    {
        QList<ListItemRef> rows;
        std::optional<QVSorting> sorting;
    };
    QCoro::Task<std::optional<ChangedRows>> readRowsOf(QSet<QString> uuids);
    // `held` (a whole list under the filter `listType`) with the rows of `uuids` replaced by the
    // changed ones, in the order a whole read gives; nullopt when the filter leaves out tasks or the
    // list shows folders, contexts or projects, whose counts may change with any task.
    static std::optional<ListInfo> patch(const ListInfo &held, FavoriteListType listType,
                                         const QSet<QString> &uuids, const ChangedRows &changed);

private:
    // The list, or with `screen` its first `screen` rows only.
    QCoro::Task<FirstScreen> read(FavoriteListType listType, std::optional<qsizetype> screen);
};
