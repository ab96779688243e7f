#pragma once

#include <memory>

class ListItemInfo;

// What an in-app drag carries: the row record of the list or tree it started in, and whether it
// started in a list or grid (clear when it started in the navigation tree).
struct QVDragData
{
    std::shared_ptr<const ListItemInfo> item;
    bool isFromList = false;
};
