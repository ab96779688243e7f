#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QList>

// Objects of one kind split for a list: active ones, completed or cancelled ones, and a third group
// that only the daily plan's day list fills.
template<typename T> struct ObjectsResult
{
    QList<T> active;
    QList<T> completed;
    QList<T> alsoAvailable;
};

// The same three groups as rows.
struct ListItemsResult
{
    QList<ListItemRef> activeItems;
    QList<ListItemRef> completedItems;
    QList<ListItemRef> alsoAvailableItems;
    // Whether every row is whole: rows past a first screen may be built from task keys (see
    // PrepareTaskListItemsOptions::wholeRows).
    bool whole = true;
};
