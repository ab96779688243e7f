#include "features/lists/common/list_dates_formatter.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_formatter.h"

namespace {

QString dateWithTime(const QDateTime &date, bool includeTime)
{
    QString text = ListDatesFormatter::formatDate(date, false);
    if (includeTime)
        text += QStringLiteral(", ") + ListDatesFormatter::formatTime(date);
    return text;
}

QString startOnly(const QDateTime &start, bool includeStartTime)
{
    if (includeStartTime && (DateTimeExt::isToday(start) || DateTimeExt::isTomorrow(start))) {
        const QString key = DateTimeExt::isToday(start) ? QStringLiteral("start_time_today_format")
                                                        : QStringLiteral("start_time_tomorrow_format");
        return translate(key, { { QStringLiteral("time"), ListDatesFormatter::formatTime(start) } });
    }
    QString date = ListDatesFormatter::formatDate(start);
    if (Localization::locale().contains(QLatin1String("ru")))
        date = date.toLower();
    if (includeStartTime)
        date += QStringLiteral(", ") + ListDatesFormatter::formatTime(start);
    const bool started = start < DateTimeExt::startOfDay(DateTimeExt::nowWithoutMilliseconds());
    return translate(started ? QStringLiteral("started_time_format") : QStringLiteral("start_time_format"),
                     { { QStringLiteral("datetime"), date } });
}

} // namespace

QString ListDatesFormatter::formatTime(const QDateTime &date)
{
    return DateTimeFormatter().formatTime(date);
}

QString ListDatesFormatter::formatDate(const QDateTime &date, bool enableRelativeFormatting)
{
    return DateTimeFormatter().formatDate(date, enableRelativeFormatting, DateFormatType::shortFormat);
}

QString ListDatesFormatter::formatTimeRange(const std::optional<QDateTime> &start,
                                            const std::optional<QDateTime> &end, bool includeStartTime,
                                            bool includeEndTime)
{
    if (!start && !end)
        return {};
    if (!start) {
        if (!includeEndTime)
            return formatDate(*end);
        return translate(
            QStringLiteral("end_date_time_format"),
            { { QStringLiteral("date"), formatDate(*end) }, { QStringLiteral("time"), formatTime(*end) } });
    }
    if (!end)
        return startOnly(*start, includeStartTime);
    if (DateTimeExt::isSameDate(*start, *end)) {
        const QString date = formatDate(*start);
        if (includeStartTime && includeEndTime)
            return translate(QStringLiteral("equal_date_time_format"),
                             { { QStringLiteral("date"), date },
                               { QStringLiteral("startTime"), formatTime(*start) },
                               { QStringLiteral("endTime"), formatTime(*end) } });
        if (includeStartTime)
            return translate(
                QStringLiteral("equal_date_time_from_format"),
                { { QStringLiteral("date"), date }, { QStringLiteral("startTime"), formatTime(*start) } });
        if (includeEndTime)
            return translate(
                QStringLiteral("equal_date_time_due_format"),
                { { QStringLiteral("date"), date }, { QStringLiteral("endTime"), formatTime(*end) } });
        return date;
    }
    return translate(QStringLiteral("diff_date_time_format"),
                     { { QStringLiteral("startDateTime"), dateWithTime(*start, includeStartTime) },
                       { QStringLiteral("endDateTime"), dateWithTime(*end, includeEndTime) } });
}
