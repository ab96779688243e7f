#pragma once

#include "core/domain/model/qv_base_object.h"

#include <QtCore/QDateTime>

// A reminder of a task or project. Reminders are values: equality and hash cover every field
// except the row id.
class QVReminder : public QVBaseObject
{
public:
    QVObjectType objectType() const override { return QVObjectType::reminder; }

    QVReminderType type = QVReminderType::offset;
    // Row id of the object the reminder belongs to, and that object's kind.
    qint64 objectId = 0;
    QVObjectType ownerObjectType = QVObjectType::task;
    // Offset reminders: which date of the object, and how many minutes before it.
    std::optional<QVDateType> dateType;
    std::optional<qint64> offset;
    // Custom reminders: the moment (wall-clock).
    std::optional<QDateTime> dateTime;

    friend bool operator==(const QVReminder &a, const QVReminder &b)
    {
        return a.type == b.type && a.objectId == b.objectId && a.ownerObjectType == b.ownerObjectType &&
            a.dateType == b.dateType && a.offset == b.offset && a.dateTime == b.dateTime;
    }
};

size_t qHash(const QVReminder &reminder, size_t seed = 0);
