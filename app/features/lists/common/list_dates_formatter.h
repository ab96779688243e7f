#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// The clock as the texts of one row (or one list) read it: read once, so that the dates of a row do
// not each read the clock and convert it to local time again.
struct ListClock
{
    QDateTime now; // to the second
    QDate today; // the device's day
    QDate tomorrow;
    QDate yesterday;
    QDateTime todayStart; // the start of today

    static ListClock read();
    // A clock at `now` (today is its day).
    static ListClock at(const QDateTime &now);

    // Whether `date` lies before now.
    bool isPast(const QDateTime &date) const { return date < now; }
};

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
    // The same against a clock read beforehand.
    static QString formatDate(const QDateTime &date, bool enableRelativeFormatting, const ListClock &clock);
    static QString formatTimeRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                                   bool includeStartTime, bool includeEndTime, const ListClock &clock);
};
