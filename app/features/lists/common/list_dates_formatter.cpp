/*
 * Turns the optional start and end of a row into one localized text, in the patterns of the device
 * settings. The overloads without a clock read one ListClock and pass it on, so that one text
 * judges its dates against a single day. formatTimeRange chooses the pattern by which ends exist
 * and whether they share a day; a lone start goes to startOnly.
 */
#include "features/lists/common/list_dates_formatter.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_formatter.h"

ListClock ListClock::read()
{
    return at(DateTimeExt::nowWithoutMilliseconds());
}

ListClock ListClock::at(const QDateTime &now)
{
    // Every field derives from the one `now`, so a clock made just before midnight cannot mix two
    // days. addDays follows the calendar: 31 January gives 1 February as tomorrow and 30 January
    // as yesterday.
    ListClock clock;
    clock.now = now;
    clock.today = now.date();
    clock.tomorrow = clock.today.addDays(1);
    clock.yesterday = clock.today.addDays(-1);
    clock.todayStart = DateTimeExt::startOfDay(now);
    return clock;
}

ListDatesFormatter::ListDatesFormatter(const DeviceSettings &settings)
    : m_settings(settings)
{ }

QString ListDatesFormatter::formatTime(const QDateTime &date) const
{
    return DateTimeFormatter(m_settings).formatTime(date);
}

QString ListDatesFormatter::formatDate(const QDateTime &date, bool enableRelativeFormatting) const
{
    if (!enableRelativeFormatting)
        return DateTimeFormatter(m_settings).formatDate(date, false, DateFormatType::shortFormat);
    return formatDate(date, true, ListClock::read());
}

QString ListDatesFormatter::formatDate(const QDateTime &date, bool enableRelativeFormatting,
                                       const ListClock &clock) const
{
    if (enableRelativeFormatting) {
        // The day in the date's own time zone, without conversion, so it is comparable only with a
        // clock in the same zone.
        const QDate day = date.date();
        if (day == clock.today)
            return translate(QStringLiteral("today_title"));
        if (day == clock.tomorrow)
            return translate(QStringLiteral("tomorrow_title"));
        if (day == clock.yesterday)
            return translate(QStringLiteral("yesterday_title"));
    }
    return DateTimeFormatter(m_settings).formatDate(date, false, DateFormatType::shortFormat);
}

QString ListDatesFormatter::formatTimeRange(const std::optional<QDateTime> &start,
                                            const std::optional<QDateTime> &end, bool includeStartTime,
                                            bool includeEndTime) const
{
    // Checked before the clock is read, so a row without dates costs no reading; the overload
    // repeats the check for callers with a clock of their own.
    if (!start && !end)
        return {};
    return formatTimeRange(start, end, includeStartTime, includeEndTime, ListClock::read());
}

QString ListDatesFormatter::formatTimeRange(const std::optional<QDateTime> &start,
                                            const std::optional<QDateTime> &end, bool includeStartTime,
                                            bool includeEndTime, const ListClock &clock) const
{
    if (!start && !end)
        return {};
    if (!start) {
        if (!includeEndTime)
            return formatDate(*end, true, clock);
        return translate(QStringLiteral("end_date_time_format"),
                         { { QStringLiteral("date"), formatDate(*end, true, clock) },
                           { QStringLiteral("time"), formatTime(*end) } });
    }
    if (!end)
        return startOnly(*start, includeStartTime, clock);
    // A shared day is written once. From 09:00 to 10:30, both flags give the date and both times,
    // one flag keeps only its own time, and none leaves the bare date.
    if (DateTimeExt::isSameDate(*start, *end)) {
        const QString date = formatDate(*start, true, clock);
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

// Takes no clock, so a range over two days has short dates even when one end is today.
QString ListDatesFormatter::dateWithTime(const QDateTime &date, bool includeTime) const
{
    QString text = DateTimeFormatter(m_settings).formatDate(date, false, DateFormatType::shortFormat);
    if (includeTime)
        text += QStringLiteral(", ") + formatTime(date);
    return text;
}

QString ListDatesFormatter::startOnly(const QDateTime &start, bool includeStartTime,
                                      const ListClock &clock) const
{
    const bool today = start.date() == clock.today;
    // These keys tell the day themselves, so only the time is filled in; without the time, today
    // and tomorrow are written by formatDate below.
    if (includeStartTime && (today || start.date() == clock.tomorrow)) {
        const QString key =
            today ? QStringLiteral("start_time_today_format") : QStringLiteral("start_time_tomorrow_format");
        return translate(key, { { QStringLiteral("time"), formatTime(start) } });
    }
    QString date = formatDate(start, true, clock);
    // Lowered before the time is appended, so letters in the time keep their case.
    if (Localization::locale().contains(QLatin1String("ru")))
        date = date.toLower();
    if (includeStartTime)
        date += QStringLiteral(", ") + formatTime(start);
    // Measured from the start of today, not from now: at 15:00 a start at 08:00 today, shown
    // without its time, is not yet "started", while 23:59 yesterday is.
    const bool started = start < clock.todayStart;
    return translate(started ? QStringLiteral("started_time_format") : QStringLiteral("start_time_format"),
                     { { QStringLiteral("datetime"), date } });
}
