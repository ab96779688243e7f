#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/search/search_filter.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// What the search screen shows. `searchText` is none while the text is empty (nothing is
// highlighted then); `filter` is the kind filter the data keeps, which the filter bar shows.
struct SearchState
{
    std::optional<QString> searchText;
    bool isLoading = true;
    QList<ListItemRef> items;
    SearchFilter filter = SearchFilter::all;

    bool operator==(const SearchState &other) const = default;
};
