#pragma once

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_reminder.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

// Which reminders of a task or project are still to come.
namespace ActiveReminders {

// The moment of `reminder` for an object with `dates`, or none when it has no moment
// (an offset from a missing date, a custom reminder without date, a standalone reminder).
std::optional<QDateTime> momentOf(const QVReminder &reminder, const QVDatesContainer &dates);

// Active = its moment is strictly after `now` (local time to the second).
bool isActive(const QVReminder &reminder, const QVDatesContainer &dates, const QDateTime &now);

// The active ones of `stored`, in the given order.
QList<QVReminder> filterActive(const QList<QVReminder> &stored, const QVDatesContainer &dates,
                               const QDateTime &now);

// The lists' rows never show a reminder mark: this is always false by design (only the task card
// lists reminders).
inline bool hasActiveReminders()
{
    return false;
}

} // namespace ActiveReminders
