/*
 * Swaps a light row for its full record on demand.
 */
#include "core/presentation/widgets/lists/lazy_list_row.h"

LazyListRow::~LazyListRow() = default;

ListItemRef LazyListRow::fullRow() const
{
    // Concurrent first callers wait for a single build; if it throws, the next call tries again.
    std::call_once(m_built, [this] { m_full = buildFullRow(); });
    return m_full;
}

ListItemRef shownRow(const ListItemRef &row)
{
    const auto *lazy = dynamic_cast<const LazyListRow *>(row.get());
    return lazy ? lazy->fullRow() : row;
}
