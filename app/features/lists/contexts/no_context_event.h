#pragma once

#include "features/lists/common/list_holder_events.h"

// The events of the state holder of the tasks without context; text forms begin
// "NoContextEvent.". A completion carries no date: every row is an open task.
struct NoContextEventFamily
{
    static constexpr const char *name = "NoContextEvent";
};

using NoContextRequestDataEvent = ListRequestDataEvent<NoContextEventFamily>;
using NoContextDeleteEvent = ListDeleteEvent<NoContextEventFamily>;
using NoContextToggleCompletionEvent = ListToggleCompletionEvent<NoContextEventFamily>;
using NoContextToggleFavoriteEvent = ListToggleFavoriteEvent<NoContextEventFamily>;
using NoContextToggleRepetitionSkippedEvent = ListToggleRepetitionSkippedEvent<NoContextEventFamily>;
using NoContextEvent = ListHolderEvent<NoContextEventFamily>;
