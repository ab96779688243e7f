#pragma once

#include "features/lists/common/list_holder_events.h"

// The events of the project screen's state holder: the five common cases of a list and the status
// change of its menus. Text forms begin "ProjectEvent.".
struct ProjectEventFamily
{
    static constexpr const char *name = "ProjectEvent";
};

using ProjectsRequestDataEvent = ListRequestDataEvent<ProjectEventFamily>;
using ProjectsDeleteEvent = ListDeleteEvent<ProjectEventFamily>;
using ProjectsToggleCompletionEvent = ListToggleCompletionEvent<ProjectEventFamily>;
using ProjectToggleFavoriteEvent = ListToggleFavoriteEvent<ProjectEventFamily>;
using ProjectToggleRepetitionSkippedEvent = ListToggleRepetitionSkippedEvent<ProjectEventFamily>;
using ProjectChangeStatusEvent = ListChangeStatusEvent<ProjectEventFamily>;
using ProjectEvent = ListHolderEvent<ProjectEventFamily>;
