#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

class DeviceSettings;

// The one-line time range of a task or of one occurrence of it, in the patterns of the settings
// given; they must outlive the formatter.
class TaskTimeFormatter
{
public:
    explicit TaskTimeFormatter(const DeviceSettings &settings);

    // Empty without an end date (or with only an occurrence date).
    QString formatTimeRange(const std::optional<QDateTime> &endDate,
                            const std::optional<QDateTime> &occurrenceDate,
                            const std::optional<QDateTime> &startDate) const;
    // The short date with "today", "tomorrow" and "yesterday".
    QString formatDate(const QDateTime &date) const;

private:
    const DeviceSettings &m_settings;
};
