#pragma once

#include "core/domain/model/qv_base_object.h"
#include "core/domain/util/insertion_ordered_set.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

// Wire names of the fields changed locally since the last successful sync, in insertion order.
using SyncFields = InsertionOrderedSet<QString>;

// The local instant 1970-01-01 00:00:00 UTC, the default of the date fields.
QDateTime qvEpochZero();

// An object that is synchronised with the server.
class QVSyncObject : public QVBaseObject
{
public:
    // The identity of the object on every device.
    QString uuid;
    // Moment of the last local change (instant).
    QDateTime changedDate = qvEpochZero();
    // The server has the current state.
    bool isSynced = false;
    SyncFields syncFields;

protected:
    QVSyncObject() = default;
    QVSyncObject(const QVSyncObject &) = default;
    QVSyncObject(QVSyncObject &&) = default;
    QVSyncObject &operator=(const QVSyncObject &) = default;
    QVSyncObject &operator=(QVSyncObject &&) = default;
};
