/*
 * Binds the shared list events to the inbox. The family struct carries no data, just the name; as
 * a template argument it makes the inbox's events types of their own, apart from the same
 * templates with another family.
 */
#pragma once

#include "features/lists/common/list_holder_events.h"

// The events of the inbox's state holder; text forms begin "VornBoxEvent.".
struct VornBoxEventFamily
{
    static constexpr const char *name = "VornBoxEvent";
};

using VornBoxRequestDataEvent = ListRequestDataEvent<VornBoxEventFamily>;
using VornBoxDeleteEvent = ListDeleteEvent<VornBoxEventFamily>;
using VornBoxToggleCompletionEvent = ListToggleCompletionEvent<VornBoxEventFamily>;
using VornBoxToggleFavoriteEvent = ListToggleFavoriteEvent<VornBoxEventFamily>;
using VornBoxToggleRepetitionSkippedEvent = ListToggleRepetitionSkippedEvent<VornBoxEventFamily>;
using VornBoxChangeStatusEvent = ListChangeStatusEvent<VornBoxEventFamily>;
using VornBoxEvent = ListHolderEvent<VornBoxEventFamily>;
