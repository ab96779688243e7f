#include "core/domain/util/active_reminders.h"

#include "core/domain/util/date_time_ext.h"

namespace ActiveReminders {

std::optional<QDateTime> momentOf(const QVReminder &reminder, const QVDatesContainer &dates)
{
    switch (reminder.type) {
    case QVReminderType::offset: {
        const std::optional<QDateTime> &date =
            reminder.dateType == QVDateType::start ? dates.startDate : dates.endDate;
        if (!date || !reminder.offset)
            return std::nullopt;
        // Calendar fields: "one day before" 09:00 is 09:00 the day before, also across a
        // daylight-saving change.
        return DateTimeExt::subMinutes(*date, *reminder.offset);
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
