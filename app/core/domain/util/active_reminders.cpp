#include "core/domain/util/active_reminders.h"

namespace ActiveReminders {

std::optional<QDateTime> momentOf(const QVReminder &reminder, const QVDatesContainer &dates)
{
    switch (reminder.type) {
    case QVReminderType::offset: {
        const std::optional<QDateTime> &date =
            reminder.dateType == QVDateType::start ? dates.startDate : dates.endDate;
        if (!date || !reminder.offset)
            return std::nullopt;
        return date->addSecs(-*reminder.offset * 60);
    }
    case QVReminderType::custom:
        return reminder.dateTime;
    case QVReminderType::standalone:
        return std::nullopt;
    }
    return std::nullopt;
}

bool isActive(const QVReminder &reminder, const QVDatesContainer &dates, const QDateTime &now)
{
    const std::optional<QDateTime> moment = momentOf(reminder, dates);
    return moment && *moment > now;
}

QList<QVReminder> filterActive(const QList<QVReminder> &stored, const QVDatesContainer &dates,
                               const QDateTime &now)
{
    QList<QVReminder> result;
    for (const QVReminder &reminder : stored) {
        if (isActive(reminder, dates, now))
            result.append(reminder);
    }
    return result;
}

} // namespace ActiveReminders
