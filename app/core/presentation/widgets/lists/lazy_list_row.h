#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"

#include <mutex>

// A row that a list carries light: only what ordering, differencing and section titles read. The
// texts and chips of the full row are built when a view shows the row (`shownRow`), once, and then
// kept with the light row. Rows that are not lazy are shown as they are.
class LazyListRow
{
public:
    virtual ~LazyListRow();

    // The full row: built at the first call, the same record from then on.
    ListItemRef fullRow() const;

    // Whether two light rows of one kind would show the same dates (what the differencing compares of
    // moved rows), without building either.
    virtual bool sameDates(const LazyListRow &other) const = 0;

protected:
    LazyListRow() = default;
    LazyListRow(const LazyListRow &) { }
    LazyListRow &operator=(const LazyListRow &) = delete;

    virtual ListItemRef buildFullRow() const = 0;

private:
    mutable std::once_flag m_built;
    mutable ListItemRef m_full;
};

// The full row of `row` when it is lazy, else `row` itself.
ListItemRef shownRow(const ListItemRef &row);

// The same for a row of a known class: the full row is of the same class.
template<typename Row> std::shared_ptr<const Row> shownRow(const std::shared_ptr<const Row> &row)
{
    const auto *lazy = dynamic_cast<const LazyListRow *>(row.get());
    return lazy ? std::dynamic_pointer_cast<const Row>(lazy->fullRow()) : row;
}
