#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <variant>

// The events of the daily plan's state holder, one class per case. Rows compare by identity.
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
struct DailyPlanDeleteEvent
{
    ListItemRef item;
    bool operator==(const DailyPlanDeleteEvent &) const = default;
};
struct DailyPlanToggleCompletionEvent
{
    ListItemRef item;
    std::optional<QDateTime> completionDate;
    bool operator==(const DailyPlanToggleCompletionEvent &) const = default;
};
struct DailyPlanToggleRepetitionSkippedEvent
{
    QString taskUuid;
    bool isSkipped = false;
    QDateTime eventDate;
    bool operator==(const DailyPlanToggleRepetitionSkippedEvent &) const = default;
};
struct DailyPlanToggleFavoriteEvent
{
    ListItemRef item;
    bool operator==(const DailyPlanToggleFavoriteEvent &) const = default;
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

// Cancel, archive or re-activate (defaultStatus) the row's object.
struct DailyPlanChangeStatusEvent
{
    ListItemRef item;
    QVObjectStatus status = QVObjectStatus::defaultStatus;
    bool operator==(const DailyPlanChangeStatusEvent &) const = default;
};

using DailyPlanEvent =
    std::variant<DailyPlanRequestDataEvent, DailyPlanRequestIndicatorsEvent, DailyPlanDeleteEvent,
                 DailyPlanToggleCompletionEvent, DailyPlanToggleRepetitionSkippedEvent,
                 DailyPlanToggleFavoriteEvent, DailyPlanFocusedDateChangedEvent,
                 DailyPlanChangeObjectDateEvent, DailyPlanChangeStatusEvent>;

// "DailyPlanEvent.<case>(<field>: <value>, ...)".
QString toString(const DailyPlanEvent &event);
