#pragma once

#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/object_info.h"

#include <QtCore/QList>

#include <memory>
#include <optional>

class RepetitionInfo;

// The task card's read model of one task or occurrence. This form carries what the checklist page
// and the editors read of it; the card fills the rest.
struct TaskInfo : ObjectInfo
{
    using ObjectInfo::ObjectInfo;

    std::optional<qint64> internalId;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QList<ChecklistItemData> checklistInfoList;
    // The recurrence summary; none for a task without recurrence.
    std::shared_ptr<const RepetitionInfo> repetitionInfo;
    bool isOverdue = false;
};
