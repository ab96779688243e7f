#pragma once

#include "core/domain/model/qv_sync_object.h"

// One tracked time interval of an object. Start and stop are instants.
class QVTiming : public QVSyncObject
{
public:
    struct Changes
    {
        std::optional<QDateTime> changedDate;
        std::optional<qint64> internalId;
        std::optional<bool> isSynced;
        // A copy can set the stop date but not clear it.
        std::optional<QDateTime> stopDate;
    };

    QVTiming(QString parentUuid, QVObjectType parentType, QDateTime startDate);

    QVObjectType objectType() const override { return QVObjectType::timing; }

    // Keeps uuid, parent, start and state; `syncFields` becomes empty.
    QVTiming copyWith(const Changes &changes = {}) const;

    // The tracked object and its kind.
    QString parentUuid;
    QVObjectType parentType;
    QDateTime startDate;
    // None while the timing runs.
    std::optional<QDateTime> stopDate;
    QVObjectState state = QVObjectState::active;
};
