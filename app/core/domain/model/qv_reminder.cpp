/*
 * Hashes a reminder over the same fields its equality compares, so equal reminders hash alike.
 */
#include "core/domain/model/qv_reminder.h"

#include <QtCore/QHashFunctions>

size_t qHash(const QVReminder &reminder, size_t seed)
{
    // The `has_value` flags separate an offset of -1 from an absent one, which also contributes
    // -1.
    return qHashMulti(
        seed, static_cast<int>(reminder.type), reminder.objectId, static_cast<int>(reminder.ownerObjectType),
        reminder.dateType ? static_cast<int>(*reminder.dateType) : -1, reminder.offset.value_or(-1),
        reminder.offset.has_value(), reminder.dateTime.value_or(QDateTime()), reminder.dateTime.has_value());
}
