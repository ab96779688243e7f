#pragma once

#include "core/presentation/widgets/lists/lazy_list_row.h"

#include <QtCore/QList>

#include <algorithm>

namespace bench_first_screen {

// The rows a list window shows at once.
constexpr qsizetype kRows = 20;

// Builds the full rows of the first screen, as the view does when it shows them.
inline qsizetype show(const QList<ListItemRef> &items)
{
    qsizetype built = 0;
    for (qsizetype i = 0; i < std::min(kRows, items.size()); ++i)
        built += shownRow(items[i]) ? 1 : 0;
    return built;
}

} // namespace bench_first_screen
