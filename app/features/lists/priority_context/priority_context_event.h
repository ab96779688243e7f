#pragma once

#include "features/lists/common/list_holder_events.h"

// The events of the priority matrix's state holder: the common cases of a list (see
// ListHolderEvent), a priority added by a drop on a cell, and the hint closed. Text forms begin
// "PriorityContextEvent.".
struct PriorityContextEventFamily
{
    static constexpr const char *name = "PriorityContextEvent";
};

// A row dropped on the cell of `contextUuid`.
struct PriorityContextAddPriorityEvent
{
    ListItemRef item;
    QString contextUuid;
    bool operator==(const PriorityContextAddPriorityEvent &) const = default;
};
struct PriorityContextHideHintEvent
{
    bool operator==(const PriorityContextHideHintEvent &) const = default;
};

using PriorityContextRequestDataEvent = ListRequestDataEvent<PriorityContextEventFamily>;
using PriorityContextDeleteEvent = ListDeleteEvent<PriorityContextEventFamily>;
using PriorityContextToggleCompletionEvent = ListToggleCompletionEvent<PriorityContextEventFamily>;
using PCToggleFavoriteEvent = ListToggleFavoriteEvent<PriorityContextEventFamily>;
using PCToggleRepetitionSkippedEvent = ListToggleRepetitionSkippedEvent<PriorityContextEventFamily>;

using PriorityContextEvent = ListHolderEvent<PriorityContextEventFamily, PriorityContextAddPriorityEvent,
                                             PriorityContextHideHintEvent>;

QString toString(const PriorityContextAddPriorityEvent &event);
QString toString(const PriorityContextHideHintEvent &event);
