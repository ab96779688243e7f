#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// The ISO-8601 texts of dates on the wire: whole seconds, no fraction, a trailing "Z".
//
// TODO(dates): replace with the shared date helpers (`toIsoString`, `fromIso8601`) once they are
// on main; these are the minimal conversions the wire needs meanwhile.
namespace wire_dates {

// An instant: its UTC time, e.g. "2024-03-05T09:00:00Z".
QString instantToIso(const QDateTime &instant);
// A wall-clock value: its local fields written as if they were UTC.
QString wallClockToIso(const QDateTime &local);
// Parses an ISO-8601 date or date-time (optional fraction, optional "Z" or offset). A text with a
// zone gives a UTC value, one without a local value; none when it does not parse.
std::optional<QDateTime> fromIso8601(const QString &text);

} // namespace wire_dates
