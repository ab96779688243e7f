/*
 * Puts a task's dates into localized text. formatTimeRange chooses among three patterns by whether
 * a start exists and shares the end's day, and takes the day part from formatDate. An occurrence
 * date replaces only the day; the times still come from start and end.
 */
#include "features/task_view/domain/task_time_formatter.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_formatter.h"

TaskTimeFormatter::TaskTimeFormatter(const DeviceSettings &settings)
    : m_settings(settings)
{ }

QString TaskTimeFormatter::formatDate(const QDateTime &date) const
{
    return DateTimeFormatter(m_settings).formatDate(date, true, DateFormatType::shortFormat);
}

QString TaskTimeFormatter::formatTimeRange(const std::optional<QDateTime> &endDate,
                                           const std::optional<QDateTime> &occurrenceDate,
                                           const std::optional<QDateTime> &startDate) const
{
    if (!endDate)
        return {};
    const DateTimeFormatter formatter(m_settings);
    if (!startDate)
        return translate(QStringLiteral("date_time_format"),
                         { { QStringLiteral("date"), formatDate(occurrenceDate.value_or(*endDate)) },
                           { QStringLiteral("time"), formatter.formatTime(*endDate) } });
    // A task from 10:00 to 11:00 on 1 May, shown for its occurrence on 8 May, gives 8 May with
    // 10:00 and 11:00.
    if (startDate->date() == endDate->date())
        return translate(QStringLiteral("between_date_time_format"),
                         { { QStringLiteral("date"), formatDate(occurrenceDate.value_or(*startDate)) },
                           { QStringLiteral("startTime"), formatter.formatTime(*startDate) },
                           { QStringLiteral("endTime"), formatter.formatTime(*endDate) } });
    // Start and end lie on different days, so the start is left out and the text names only the
    // end.
    return translate(QStringLiteral("before_date_time_format"),
                     { { QStringLiteral("date"), formatDate(occurrenceDate.value_or(*endDate)) },
                       { QStringLiteral("endTime"), formatter.formatTime(*endDate) } });
}
