#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// Texts of date-times: the ISO-8601 form of the wire, and Unicode (LDML) date patterns.
namespace DateTimeStringFormatter {

// "yyyy-MM-ddTHH:mm:ss" of the value's own fields, never with a fraction of a second; followed by
// "Z" when `convertToUtc` is set or the value is UTC. (An instant is converted to UTC by the caller
// first; a wall-clock value is written with `convertToUtc` so that its local fields carry a "Z".)
QString toIsoString(const QDateTime &value, bool convertToUtc = false);
// Parses an ISO-8601 date or date-time (optional time, optional fraction, optional "Z" or numeric
// offset). With a zone the result is UTC, without it local. Text that does not parse gives none.
std::optional<QDateTime> fromIso8601(const QString &text);

// The value's own fields formatted with an LDML pattern in the current application language, with
// that language's month and weekday names.
QString toFormattedString(const QDateTime &value, const QString &pattern);
// The same in the given locale ("de", "en_US").
QString toFormattedString(const QDateTime &value, const QString &pattern, const QString &localeName);
// "ddMMyyyy".
QString toDateString(const QDateTime &value);
// The locale's best pattern for a skeleton such as "yMMMMd".
QString patternForSkeleton(const QString &skeleton, const QString &localeName);

} // namespace DateTimeStringFormatter
