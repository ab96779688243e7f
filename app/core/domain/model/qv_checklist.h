#pragma once

#include "core/domain/model/qv_object.h"

// One checklist item of a task. Items do not use `memo`, `creationDate` or `isFavorite`.
class QVChecklist : public QVObject
{
public:
    struct Changes
    {
        std::optional<QDateTime> changedDate;
        std::optional<bool> isSynced;
        std::optional<QVObjectState> state;
        std::optional<QDateTime> taskDate;
        std::optional<QString> title;
        // The copy has no `taskDate`, whatever `taskDate` says.
        bool resetTaskDate = false;
    };

    QVObjectType objectType() const override { return QVObjectType::checklist; }
    QVObjectType parentType() const override { return QVObjectType::task; }

    // Keeps row id, uuid and parent (a missing parent becomes ""); `syncFields` becomes empty.
    QVChecklist copyWith() const;
    QVChecklist copyWith(const Changes &changes) const;
    // New uuid, no row id, the given parent task; active when `activate` is set.
    QVChecklist copyTo(const QString &newParentUuid, bool activate) const;

    // The occurrence day of a recurring parent task (instant); none for a one-off task.
    std::optional<QDateTime> taskDate;
};
