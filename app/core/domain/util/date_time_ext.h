#pragma once

#include <QtCore/QDateTime>

#include <optional>

// Date operations on local date-times held to the second.
namespace DateTimeExt {

// Wall-clock encoding: the value's own year, month, day, hour, minute and second read as if they
// were UTC, as seconds since the Unix epoch. The calendar date and clock time survive a change of
// time zone.
qint64 secondsSinceEpochUtc(const QDateTime &value);
// The inverse: the fields of the UTC value at `seconds` become the fields of a local value.
std::optional<QDateTime> fromUtcTimestampToLocal(std::optional<qint64> seconds);
QDateTime fromUtcTimestampToLocal(qint64 seconds);

} // namespace DateTimeExt
