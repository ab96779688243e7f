#pragma once

#include "core/presentation/widgets/lists/list_info.h"

// Row widgets that implement these can show another row of the same kind in place; lists then
// reuse them while scrolling instead of building new ones. A widget that answers false is
// replaced by a new one from the builder.
class RecyclableRowView
{
public:
    virtual ~RecyclableRowView() = default;
    // Show `item` (item `itemIndex` of the list) from now on, as if newly built.
    virtual bool showItem(const ListItemRef &item, int itemIndex) = 0;
};

class RecyclableSectionHeader
{
public:
    virtual ~RecyclableSectionHeader() = default;
    virtual bool showSection(const ListSection &section, int sectionPosition) = 0;
};
