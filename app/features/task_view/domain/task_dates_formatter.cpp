/*
 * Turns a task's optional start and finish into translated text, choosing the translation key by
 * which dates exist and whether they fall on today, tomorrow or another day. Both dates on one day
 * give a single time span, while different days give a start line and a finish line. Today is
 * determined once per call and handed down, so both lines are judged against the same day. The
 * device locale, which a process-wide override can replace, affects only the case of a long start
 * date.
 */
#include "features/task_view/domain/task_dates_formatter.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"

#include <QtCore/QLocale>

namespace {

enum class Day { today, tomorrow, other };

// Compares calendar days, not elapsed hours: at 23:50, a date twenty minutes ahead is already
// tomorrow. Past days count as other.
Day dayOf(const QDateTime &date, const QDate &today)
{
    if (date.date() == today)
        return Day::today;
    if (date.date() == today.addDays(1))
        return Day::tomorrow;
    return Day::other;
}

// Held in a function so that it is initialised on first use. The returned reference is what the
// setter writes through.
std::optional<QString> &deviceLocaleOverride()
{
    static std::optional<QString> name;
    return name;
}

} // namespace

void TaskDatesFormatter::setDeviceLocaleName(std::optional<QString> name)
{
    deviceLocaleOverride() = std::move(name);
}

bool TaskDatesFormatter::isRuDevice()
{
    // A case-sensitive search in the whole name: "ru_RU" matches, "en_RU" does not.
    return deviceLocaleOverride().value_or(QLocale::system().name()).contains(QLatin1String("ru"));
}

TaskDatesFormatter::TaskDatesFormatter(const DeviceSettings &settings)
    : m_settings(settings)
{ }

QString TaskDatesFormatter::formatDate(const QDateTime &date, DateFormatType type) const
{
    return DateTimeFormatter(m_settings).formatDate(date, true, type);
}

QString TaskDatesFormatter::timeArg(const QString &key, const QDateTime &date) const
{
    return translate(key, { { QStringLiteral("time"), DateTimeFormatter(m_settings).formatTime(date) } });
}

QString TaskDatesFormatter::longDateTime(const QString &key, const QDateTime &date, bool lowerCase) const
{
    QString day = formatDate(date, DateFormatType::longFormat);
    // Lower-cased before it is inserted, so the translated sentence and the time keep their case.
    if (lowerCase)
        day = day.toLower();
    return translate(key,
                     { { QStringLiteral("date"), day },
                       { QStringLiteral("time"), DateTimeFormatter(m_settings).formatTime(date) } });
}

// lowerCase matters only for other days, as the today and tomorrow texts contain no date.
QString TaskDatesFormatter::startLine(const QDateTime &start, const QDate &today, bool lowerCase) const
{
    switch (dayOf(start, today)) {
    case Day::today:
        return timeArg(QStringLiteral("start_today_time_format"), start);
    case Day::tomorrow:
        return timeArg(QStringLiteral("start_tomorrow_time_format"), start);
    case Day::other:
        break;
    }
    return longDateTime(QStringLiteral("start_date_time_format"), start, lowerCase);
}

QString TaskDatesFormatter::formatDateTimeRange(const std::optional<QDateTime> &startDate,
                                                const std::optional<QDateTime> &endDate,
                                                std::optional<QDateTime> now) const
{
    const QDate today = now.value_or(Clock::now()).date();
    if (!startDate && !endDate)
        return {};
    if (!startDate) {
        switch (dayOf(*endDate, today)) {
        case Day::today:
            return timeArg(QStringLiteral("do_today_before_time_format"), *endDate);
        case Day::tomorrow:
            return timeArg(QStringLiteral("do_tomorrow_before_time_format"), *endDate);
        case Day::other:
            break;
        }
        return longDateTime(QStringLiteral("finish_date_time_format"), *endDate, false);
    }
    // Only a start that stands alone is lower-cased on a Russian device; in the two-line text
    // below its date keeps its case.
    if (!endDate)
        return startLine(*startDate, today, isRuDevice());
    const DateTimeFormatter formatter(m_settings);
    // With today 10 May, 12 May 09:00 to 12 May 11:00 reaches the last case here and yields one
    // text with the short date and both times.
    if (startDate->date() == endDate->date()) {
        const QVariantMap times { { QStringLiteral("startTime"), formatter.formatTime(*startDate) },
                                  { QStringLiteral("endTime"), formatter.formatTime(*endDate) } };
        switch (dayOf(*endDate, today)) {
        case Day::today:
            return translate(QStringLiteral("complete_today_between_format"), times);
        case Day::tomorrow:
            return translate(QStringLiteral("complete_tomorrow_between_format"), times);
        case Day::other:
            break;
        }
        QVariantMap withDate = times;
        withDate.insert(QStringLiteral("date"), formatDate(*startDate));
        return translate(QStringLiteral("complete_date_between_format"), withDate);
    }
    QString finish;
    switch (dayOf(*endDate, today)) {
    case Day::today:
        finish = timeArg(QStringLiteral("finish_today_before_time_format"), *endDate);
        break;
    case Day::tomorrow:
        finish = timeArg(QStringLiteral("finish_tomorrow_before_time_format"), *endDate);
        break;
    case Day::other:
        finish = longDateTime(QStringLiteral("finish_date_time_format"), *endDate, false);
        break;
    }
    // A start today and a finish tomorrow combine start_today_time_format and
    // finish_tomorrow_before_time_format, each on its own line.
    return startLine(*startDate, today, false) + QLatin1Char('\n') + finish;
}
