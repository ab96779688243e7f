#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// The dates text of task and project rows.
class ListDatesFormatter
{
public:
    // The time in the device's time format.
    static QString formatTime(const QDateTime &date);
    // The short date; with relative formatting today, tomorrow and yesterday are written as words.
    static QString formatDate(const QDateTime &date, bool enableRelativeFormatting = true);
    // The dates text of a row: empty without dates.
    static QString formatTimeRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                                   bool includeStartTime = true, bool includeEndTime = true);
};
