#pragma once

#include "features/lists/common/list_holder_events.h"

// The events of a folder level's state holder: the common cases of a list and the status change of
// its menus (a folder level has no task rows, so nothing sends a skip). Text forms begin
// "FoldersEvent.".
struct FoldersEventFamily
{
    static constexpr const char *name = "FoldersEvent";
};

using FoldersRequestDataEvent = ListRequestDataEvent<FoldersEventFamily>;
using FoldersDeleteEvent = ListDeleteEvent<FoldersEventFamily>;
using FoldersToggleCompletionEvent = ListToggleCompletionEvent<FoldersEventFamily>;
using FoldersToggleFavoriteEvent = ListToggleFavoriteEvent<FoldersEventFamily>;
using FoldersChangeStatusEvent = ListChangeStatusEvent<FoldersEventFamily>;
using FoldersEvent = ListHolderEvent<FoldersEventFamily>;
