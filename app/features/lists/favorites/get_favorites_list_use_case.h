#pragma once

#include "features/lists/common/favorite_list_type.h"
#include "features/lists/common/favorites_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"

#include <memory>

struct ListInfo;

// The favourites as a list: the sections "folders", "contexts", "projects" and "tasks", each only
// when the filter asks for it and it has rows, all ordered by the one stored order of the
// favourites. Keep the object alive until `call()` completes.
class GetFavoritesListUseCase : public FavoritesListMixin, public ListItemsHelperMixin
{
public:
    explicit GetFavoritesListUseCase(ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call(FavoriteListType listType);
};
