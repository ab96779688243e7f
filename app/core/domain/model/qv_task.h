#pragma once

#include "core/domain/containers/nullable.h"
#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/repetition.h"

// A task. A task with a rule (`repetition`) is a recurring task.
class QVTask : public QVObject,
               public QVShareTypeContainer,
               public QVDatesContainer,
               public QVContextsContainer,
               public QVRemindersContainer,
               public QVChecklistsContainer,
               public QVObjectStatusContainer
{
public:
    struct Changes
    {
        std::optional<Nullable<QDateTime>> startDate;
        std::optional<Nullable<QDateTime>> endDate;
        std::optional<Nullable<QDateTime>> completionDate;
        std::optional<QVObjectState> state;
    };

    QVObjectType objectType() const override { return QVObjectType::task; }
    QVObjectType parentType() const override { return QVObjectType::project; }

    // A copy with the given fields replaced; every other field is copied unchanged.
    QVTask copyWith(const Changes &changes = {}) const;

    // The copy that the clipboard pastes under `newParentUuid`: new uuid, no row id, the end date
    // moved onto `newEndDay` (keeping its hour and minute), and with `resetStatus` an archived or
    // cancelled task becomes a default one.
    QVTask copyTo(const QString &newParentUuid, const std::optional<QDateTime> &newEndDay,
                  bool resetStatus) const;

    // The day of the last occurrence of the rule; none for a task without rule or with an endless
    // rule. Throws UnsupportedOperationException for a task with a rule but without both dates.
    std::optional<QDateTime> repetitionEndDate() const;

    // The dates of the series, set when the task is read from storage; a copy moved onto one
    // occurrence keeps them.
    std::optional<QDateTime> originalStartDate;
    std::optional<QDateTime> originalEndDate;
    // Number of the cover picture.
    qint64 imageId = 1;
    std::optional<Repetition> repetition;
};
