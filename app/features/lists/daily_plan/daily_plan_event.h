#pragma once

#include "features/lists/common/list_holder_events.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>

struct ListInfo;

// The events of the daily plan's state holder: the common cases of a list (their text forms begin
// "DailyPlanEvent.") and the daily plan's own, one class per case. Rows compare by identity.
struct DailyPlanEventFamily
{
    static constexpr const char *name = "DailyPlanEvent";
};

// Shows `date`: read once and kept, or, with the markers, read again with every other day dropped.
struct DailyPlanRequestDataEvent
{
    QDateTime date;
    bool requestIndicators = false;
    bool operator==(const DailyPlanRequestDataEvent &) const = default;
};
struct DailyPlanRequestIndicatorsEvent
{
    QDateTime fromDate;
    bool operator==(const DailyPlanRequestIndicatorsEvent &) const = default;
};
struct DailyPlanFocusedDateChangedEvent
{
    QDateTime focusedDate;
    bool operator==(const DailyPlanFocusedDateChangedEvent &) const = default;
};
struct DailyPlanChangeObjectDateEvent
{
    ListItemRef item;
    QDateTime newDate;
    bool operator==(const DailyPlanChangeObjectDateEvent &) const = default;
};

// The whole list of `day`, read after the list of its first screen (`shown`); it takes that
// list's place unless another read replaced it meanwhile.
struct DailyPlanDayCompletedEvent
{
    QDateTime day;
    std::shared_ptr<const ListInfo> shown;
    std::shared_ptr<const ListInfo> whole;
    bool operator==(const DailyPlanDayCompletedEvent &) const = default;
};

// Re-reads the selected day and the markers, dropping the other days (what a data change does).
using DailyPlanRefreshEvent = ListRequestDataEvent<DailyPlanEventFamily>;
using DailyPlanDeleteEvent = ListDeleteEvent<DailyPlanEventFamily>;
using DailyPlanToggleCompletionEvent = ListToggleCompletionEvent<DailyPlanEventFamily>;
using DailyPlanToggleRepetitionSkippedEvent = ListToggleRepetitionSkippedEvent<DailyPlanEventFamily>;
using DailyPlanToggleFavoriteEvent = ListToggleFavoriteEvent<DailyPlanEventFamily>;
// Cancel, archive or re-activate (defaultStatus) the row's object.
using DailyPlanChangeStatusEvent = ListChangeStatusEvent<DailyPlanEventFamily>;

using DailyPlanEvent = ListHolderEvent<DailyPlanEventFamily, DailyPlanRequestDataEvent,
                                       DailyPlanRequestIndicatorsEvent, DailyPlanFocusedDateChangedEvent,
                                       DailyPlanChangeObjectDateEvent, DailyPlanDayCompletedEvent>;

// "DailyPlanEvent.<case>(<field>: <value>, ...)".
QString toString(const DailyPlanRequestDataEvent &event);
QString toString(const DailyPlanRequestIndicatorsEvent &event);
QString toString(const DailyPlanFocusedDateChangedEvent &event);
QString toString(const DailyPlanChangeObjectDateEvent &event);
QString toString(const DailyPlanDayCompletedEvent &event);
