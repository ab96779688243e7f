#include "core/domain/util/date_time_ext.h"

#include <QtCore/QTimeZone>

namespace DateTimeExt {

qint64 secondsSinceEpochUtc(const QDateTime &value)
{
    const QTime time = value.time();
    return QDateTime(value.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC)
        .toSecsSinceEpoch();
}

QDateTime fromUtcTimestampToLocal(qint64 seconds)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
}

std::optional<QDateTime> fromUtcTimestampToLocal(std::optional<qint64> seconds)
{
    if (!seconds)
        return std::nullopt;
    return fromUtcTimestampToLocal(*seconds);
}

} // namespace DateTimeExt
