/*
 * Splits a count of seconds into hours, minutes and seconds and pads each part.
 */
#include "features/shared/timer/timing_formatter.h"

namespace {

QString twoDigits(qint64 value)
{
    // Two is the least width, not a limit: 5 gives "05", 100 stays "100".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TimingFormatter::format(qint64 seconds) const
{
    const qint64 value = qMax<qint64>(seconds, 0);
    return twoDigits(value / 3600) + QLatin1Char(':') + twoDigits(value % 3600 / 60) + QLatin1Char(':') +
        twoDigits(value % 60);
}
