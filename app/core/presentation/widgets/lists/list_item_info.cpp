/*
 * Copies a base row, replacing its memo only through a getter.
 */
#include "core/presentation/widgets/lists/list_item_info.h"

ListItemInfo::~ListItemInfo() = default;

ListItemRef ListItemInfo::copyWith(const MemoGetter &newMemo) const
{
    return copyRow(*this, newMemo);
}
