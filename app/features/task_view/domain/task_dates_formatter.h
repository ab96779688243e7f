#pragma once

#include "core/domain/util/date_time_formatter.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

class DeviceSettings;

// The start and finish texts of the task card's dates section, in the patterns of the settings
// given; they must outlive the formatter.
class TaskDatesFormatter
{
public:
    explicit TaskDatesFormatter(const DeviceSettings &settings);

    // "today", "tomorrow", "yesterday", else the device's short or long date without a leading zero.
    QString formatDate(const QDateTime &date, DateFormatType type = DateFormatType::shortFormat) const;
    // One or two lines; empty without dates. `now` defaults to the clock.
    QString formatDateTimeRange(const std::optional<QDateTime> &startDate,
                                const std::optional<QDateTime> &endDate,
                                std::optional<QDateTime> now = std::nullopt) const;
    // Whether the device's locale is a Russian one (its long dates are lower-cased in a start text).
    static bool isRuDevice();
    // Tests: the device locale's name in place of the system's; none restores it.
    static void setDeviceLocaleName(std::optional<QString> name);

private:
    QString timeArg(const QString &key, const QDateTime &date) const;
    QString longDateTime(const QString &key, const QDateTime &date, bool lowerCase) const;
    QString startLine(const QDateTime &start, const QDate &today, bool lowerCase) const;

    const DeviceSettings &m_settings;
};
