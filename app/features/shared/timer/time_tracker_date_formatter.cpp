/*
 * Builds the heading for a day, week or month from a date, with patterns passed to the shared date
 * formatter and the device's first weekday and long date format. Month and week return from inside
 * the switch; a day falls out of it and may get a relative word in front. The settings are held by
 * reference and must outlive the formatter.
 */
#include "features/shared/timer/time_tracker_date_formatter.h"

#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_string_formatter.h"

TimeTrackerDateFormatter::TimeTrackerDateFormatter(const DeviceSettings &settings)
    : m_settings(settings)
{ }

QString TimeTrackerDateFormatter::format(const QDateTime &date, TimeTrackerViewType viewType) const
{
    using DateTimeStringFormatter::toFormattedString;
    switch (viewType) {
    case TimeTrackerViewType::month: {
        const QString title = toFormattedString(date, QStringLiteral("LLLL yyyy"));
        // Some languages write month names in lower case; as a title the first letter is raised.
        return title.left(1).toUpper() + title.mid(1);
    }
    case TimeTrackerViewType::week: {
        // Monday is 1 in Qt, 0 in the device settings.
        const int offset = (date.date().dayOfWeek() - 1 - m_settings.firstWeekday() + 7) % 7;
        const QDateTime first(date.date().addDays(-offset), QTime(0, 0));
        const QDateTime last(first.date().addDays(6), QTime(0, 0));
        return toFormattedString(first, QStringLiteral("d MMMM")) + QStringLiteral(" - ") +
            toFormattedString(last, QStringLiteral("d MMMM, yyyy"));
    }
    case TimeTrackerViewType::day:
        break;
    }
    QString longDate = toFormattedString(date, m_settings.longDateFormat());
    if (longDate.startsWith(QLatin1Char('0')))
        longDate = longDate.mid(1);
    // Counts calendar days, not spans of 24 hours; -1, 0 and 1 become the indexes 0, 1 and 2
    // below.
    const qint64 days = Clock::today().daysTo(date.date());
    static const char *const relative[] = { "yesterday_title", "today_title", "tomorrow_title" };
    if (days >= -1 && days <= 1)
        return translate(QLatin1String(relative[days + 1])) + QStringLiteral(", ") + longDate;
    return longDate;
}
