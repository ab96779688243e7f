#include "features/task_view/domain/task_time_formatter.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_formatter.h"

QString TaskTimeFormatter::formatDate(const QDateTime &date)
{
    return DateTimeFormatter().formatDate(date, true, DateFormatType::shortFormat);
}

QString TaskTimeFormatter::formatTimeRange(const std::optional<QDateTime> &endDate,
                                           const std::optional<QDateTime> &occurrenceDate,
                                           const std::optional<QDateTime> &startDate)
{
    if (!endDate)
        return {};
    const DateTimeFormatter formatter;
    if (!startDate)
        return translate(QStringLiteral("date_time_format"),
                         { { QStringLiteral("date"), formatDate(occurrenceDate.value_or(*endDate)) },
                           { QStringLiteral("time"), formatter.formatTime(*endDate) } });
    if (startDate->date() == endDate->date())
        return translate(QStringLiteral("between_date_time_format"),
                         { { QStringLiteral("date"), formatDate(occurrenceDate.value_or(*startDate)) },
                           { QStringLiteral("startTime"), formatter.formatTime(*startDate) },
                           { QStringLiteral("endTime"), formatter.formatTime(*endDate) } });
    return translate(QStringLiteral("before_date_time_format"),
                     { { QStringLiteral("date"), formatDate(occurrenceDate.value_or(*endDate)) },
                       { QStringLiteral("endTime"), formatter.formatTime(*endDate) } });
}
