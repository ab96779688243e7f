#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

class DeviceSettings;

// The period of the time tracker.
enum class TimeTrackerViewType { day, week, month };

// The title of one period of the time tracker in the application's language: a month
// ("March 2024"), a week ("4 March - 10 March, 2024", from the device's first weekday) or a day
// (the device's long date, after "Today, " / "Yesterday, " / "Tomorrow, " where that applies).
class TimeTrackerDateFormatter
{
public:
    explicit TimeTrackerDateFormatter(const DeviceSettings &settings);

    QString format(const QDateTime &date, TimeTrackerViewType viewType) const;

private:
    const DeviceSettings &m_settings;
};
