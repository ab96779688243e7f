#pragma once

#include "core/domain/model/qv_sync_object.h"

// Base of tasks, projects, folders, contexts, checklist items and attachment folders.
class QVObject : public QVSyncObject
{
public:
    // The kind of the parent object, a constant per class.
    virtual QVObjectType parentType() const = 0;

    QString title;
    std::optional<QString> memo;
    QVObjectState state = QVObjectState::active;
    std::optional<QString> parentUuid;
    // Creation moment (instant).
    QDateTime creationDate = qvEpochZero();
    bool isFavorite = false;

protected:
    QVObject() = default;
    QVObject(const QVObject &) = default;
    QVObject(QVObject &&) = default;
    QVObject &operator=(const QVObject &) = default;
    QVObject &operator=(QVObject &&) = default;
};
