/*
 * Converts dates to and from their wire text. Both writers first bring the value to a zone and
 * then share one formatter that prints bare fields, so the "Z" is fixed text and says nothing
 * about the zone. For 09:00 local time at UTC+2, `instantToIso` writes 07:00:00Z and
 * `wallClockToIso` writes 09:00:00Z.
 */
#include "core/data/api/wire_dates.h"

#include <QtCore/QTimeZone>

namespace wire_dates {

namespace {

// Milliseconds are cut, not rounded: 09:00:59.999 gives 09:00:59Z.
QString fieldsWithZ(const QDate &date, const QTime &time)
{
    return QStringLiteral("%1-%2-%3T%4:%5:%6Z")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

} // namespace

QString instantToIso(const QDateTime &instant)
{
    const QDateTime utc = instant.toUTC();
    return fieldsWithZ(utc.date(), utc.time());
}

QString wallClockToIso(const QDateTime &local)
{
    const QDateTime fields = local.toLocalTime();
    return fieldsWithZ(fields.date(), fields.time());
}

std::optional<QDateTime> fromIso8601(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        parsed = date.startOfDay();
    }
    // An offset is folded into UTC (11:00+02:00 comes back as 09:00 UTC), so callers meet either a
    // UTC or a local value.
    if (parsed.timeSpec() == Qt::OffsetFromUTC || parsed.timeSpec() == Qt::UTC)
        return parsed.toUTC();
    return parsed;
}

} // namespace wire_dates
