#pragma once

#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/favorite_list_type.h"

#include <QtCore/QList>
#include <QtCore/QString>

// What the favourites show: the filter and the rows it selects. Rows compare by identity.
struct FavoritesState
{
    bool isLoading = true;
    FavoriteListType listType = FavoriteListType::all;
    QList<ListSection> sections;
    QList<ListItemRef> items;

    bool operator==(const FavoritesState &other) const = default;
    QString toString() const;
};
