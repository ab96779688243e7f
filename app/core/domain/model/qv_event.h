#pragma once

#include "core/domain/model/qv_base_object.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

// What happened to one occurrence of a recurring task.
class QVEvent : public QVBaseObject
{
public:
    QVObjectType objectType() const override { return QVObjectType::event; }

    // The identity of the event: the MD5 digest (lower-case hex) of the task uuid, "_" and the
    // wall-clock seconds of the occurrence day. Stored and sent as the event's uuid; the same for
    // every event of one task on one occurrence.
    QString eventHash() const;

    // The task.
    QString objectUuid;
    QVEventType type = QVEventType::completed;
    // Start of the occurrence day (wall-clock).
    QDateTime date;
    bool isSynced = false;
};
