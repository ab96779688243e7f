#pragma once

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"

class QVProject : public QVObject,
                  public QVIconContainer,
                  public QVShareTypeContainer,
                  public QVDatesContainer,
                  public QVContextsContainer,
                  public QVRemindersContainer,
                  public QVObjectStatusContainer
{
public:
    QVObjectType objectType() const override { return QVObjectType::project; }
    QVObjectType parentType() const override { return QVObjectType::folder; }

    // A copy of every field except `objectStatus`, which becomes defaultStatus.
    QVProject copyWith() const;
    // As for tasks: new uuid, no row id, new parent, end date moved onto `newEndDay`.
    QVProject copyTo(const QString &newParentUuid, const std::optional<QDateTime> &newEndDay,
                     bool resetStatus) const;
};
