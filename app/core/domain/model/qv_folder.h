#pragma once

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"

class QVFolder : public QVObject,
                 public QVIconContainer,
                 public QVShareTypeContainer,
                 public QVObjectStatusContainer
{
public:
    QVObjectType objectType() const override { return QVObjectType::folder; }
    QVObjectType parentType() const override { return QVObjectType::folder; }

    // A copy of the object fields and the icon; share type and status go back to their defaults.
    QVFolder copyWith() const;
    QVFolder copyTo(const QString &newParentUuid, bool resetStatus) const;
};
