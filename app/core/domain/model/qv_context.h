#pragma once

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"

class QVContext : public QVObject, public QVIconContainer
{
public:
    QVObjectType objectType() const override { return QVObjectType::context; }
    QVObjectType parentType() const override { return QVObjectType::context; }

    // A copy of the object fields and the icon; the copy is always a standard context.
    QVContext copyWith() const;
    QVContext copyTo(const QString &newParentUuid) const;

    QVContextType type = QVContextType::standard;
};
