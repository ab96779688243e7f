#pragma once

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"

#include <QtCore/QList>

#include <optional>

// The open occurrence of a recurring task: the task moved onto its first occurrence without an
// event, or none when the series is over (a fixed number of occurrences, each with an event) or no
// such occurrence is left within the calendar.
//
// It never ends before the task's stored end, its first occurrence: the walk starts there and only
// moves on. Without events it is on the stored dates.
class OpenOccurrence
{
public:
    // A series moved in becomes its open occurrence without a copy.
    static std::optional<QVTask> of(QVTask series, const QList<QVEvent> &events);
};
