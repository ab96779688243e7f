#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

class DeviceSettings;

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

// The dates text of task and project rows, in the patterns of the settings given; they must
// outlive the formatter.
class ListDatesFormatter
{
public:
    explicit ListDatesFormatter(const DeviceSettings &settings);

    // The time in the device's time format.
    QString formatTime(const QDateTime &date) const;
    // The short date; with relative formatting today, tomorrow and yesterday are written as words.
    QString formatDate(const QDateTime &date, bool enableRelativeFormatting = true) const;
    // The dates text of a row: empty without dates.
    QString formatTimeRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                            bool includeStartTime = true, bool includeEndTime = true) const;
    // The same against a clock read beforehand.
    QString formatDate(const QDateTime &date, bool enableRelativeFormatting, const ListClock &clock) const;
    QString formatTimeRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                            bool includeStartTime, bool includeEndTime, const ListClock &clock) const;

private:
    QString dateWithTime(const QDateTime &date, bool includeTime) const;
    QString startOnly(const QDateTime &start, bool includeStartTime, const ListClock &clock) const;

    const DeviceSettings &m_settings;
};
