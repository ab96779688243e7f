#pragma once

#include "features/lists/common/list_holder_events.h"

// The events of the context lists' state holder: the five common cases of a list and the status
// change of the task and project menus. Text forms begin "ContextsEvent.".
struct ContextsEventFamily
{
    static constexpr const char *name = "ContextsEvent";
};

using ContextsRequestDataEvent = ListRequestDataEvent<ContextsEventFamily>;
using ContextsDeleteEvent = ListDeleteEvent<ContextsEventFamily>;
using ContextsToggleCompletionEvent = ListToggleCompletionEvent<ContextsEventFamily>;
using ContextsToggleFavoriteEvent = ListToggleFavoriteEvent<ContextsEventFamily>;
using ContextsToggleRepetitionSkippedEvent = ListToggleRepetitionSkippedEvent<ContextsEventFamily>;
using ContextsChangeStatusEvent = ListChangeStatusEvent<ContextsEventFamily>;
using ContextsEvent = ListHolderEvent<ContextsEventFamily>;
