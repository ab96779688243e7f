#pragma once

#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/linked_object_info.h"
#include "core/domain/model/object_info.h"
#include "core/domain/model/resource_file_container.h"

#include <QtCore/QList>

#include <memory>
#include <optional>

struct RepetitionInfo;

// The task card's read model of one task or occurrence: everything the card shows. Records built
// from a list row carry only what the row knows; the other fields keep their defaults.
struct TaskInfo : ObjectInfo
{
    using ObjectInfo::ObjectInfo;

    std::optional<qint64> internalId;
    // The time range of the task or occurrence; none without an end date.
    std::optional<QString> timeRangeTitle;
    // One line per active reminder; none without one.
    std::optional<QString> remindersTitle;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    // The parent chain's titles joined by " › "; empty for a task without parent.
    std::optional<QString> parentTitle;
    QList<LinkedObjectInfo> contextInfoList;
    QList<ChecklistItemData> checklistInfoList;
    // The recurrence summary; none for a task without recurrence.
    std::shared_ptr<const RepetitionInfo> repetitionInfo;
    bool hasOverdueRepetitions = false;
    bool isOverdue = false;
    std::optional<bool> isRepetitionFinished;
    std::optional<QDateTime> repetitionDeadlineDate;
    bool cancelled = false;
    bool archived = false;
    QList<ResourceFileContainer> audioNotes;
    QList<ResourceFileContainer> files;
    QList<ResourceFileContainer> images;
    QList<ResourceFileContainer> videos;
};
