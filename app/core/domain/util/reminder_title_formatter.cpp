/*
 * Builds reminder titles by filling translated templates with named values. A fixed moment gets
 * its date and time from a DateTimeFormatter set up with the device settings; an offset is split
 * into days, hours and minutes by intervalTitle and combined with a word for the start or the
 * deadline.
 */
#include "core/domain/util/reminder_title_formatter.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_formatter.h"

ReminderTitleFormatter::ReminderTitleFormatter(const DeviceSettings &settings)
    : m_settings(settings)
{ }

QString ReminderTitleFormatter::formatWithDate(const QDateTime &date) const
{
    const DateTimeFormatter formatter(m_settings);
    return translate(QStringLiteral("reminder_date_format"),
                     { { QStringLiteral("date"), formatter.formatDate(date) },
                       { QStringLiteral("time"), formatter.formatTime(date) } });
}

QString ReminderTitleFormatter::formatWithOffset(qint64 offset, QVDateType dateType,
                                                 std::optional<QVObjectType> objectType) const
{
    const bool start = dateType == QVDateType::start;
    // An offset of 0 has an empty interval, so it needs a text without one. When no object kind is
    // given, 0 still goes through the template below, with nothing in the interval's place.
    if (objectType && offset == 0) {
        if (*objectType == QVObjectType::task)
            return translate(start ? QStringLiteral("when_task_is_active")
                                   : QStringLiteral("when_task_is_overdue"));
        // Every kind other than a task gets the project wording.
        return translate(start ? QStringLiteral("when_project_is_active")
                               : QStringLiteral("when_project_is_overdue"));
    }
    return translate(
        QStringLiteral("reminder_format"),
        { { QStringLiteral("interval"), intervalTitle(offset) },
          { QStringLiteral("date"),
            translate(start ? QStringLiteral("reminder_start") : QStringLiteral("reminder_deadline")) } });
}

QString ReminderTitleFormatter::intervalTitle(qint64 minutes) const
{
    QStringList parts;
    // A day has 1440 minutes. 1565 gives 1 day with 125 left, then 2 hours and 5 minutes; units
    // that come to 0 are left out, so 1440 is just one day. A negative offset gives an empty
    // string, since no part is above 0.
    const qint64 days = minutes / 1440;
    if (days > 0)
        parts.append(translatePlural(QStringLiteral("reminder_day_count"), days));
    // Hours are taken from what the days leave over; without this step they would count the days
    // again.
    minutes %= 1440;
    const qint64 hours = minutes / 60;
    if (hours > 0)
        parts.append(translatePlural(QStringLiteral("reminder_hour_count"), hours));
    if (minutes % 60 > 0)
        parts.append(translatePlural(QStringLiteral("reminder_min_count"), minutes % 60));
    return parts.join(QStringLiteral(", "));
}
