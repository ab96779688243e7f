#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// The one-line time range of a task or of one occurrence of it.
class TaskTimeFormatter
{
public:
    // Empty without an end date (or with only an occurrence date).
    static QString formatTimeRange(const std::optional<QDateTime> &endDate,
                                   const std::optional<QDateTime> &occurrenceDate,
                                   const std::optional<QDateTime> &startDate);
    // The short date with "today", "tomorrow" and "yesterday".
    static QString formatDate(const QDateTime &date);
};
