#pragma once

#include "core/domain/util/date_time_formatter.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// The start and finish texts of the task card's dates section.
class TaskDatesFormatter
{
public:
    // "today", "tomorrow", "yesterday", else the device's short or long date without a leading zero.
    static QString formatDate(const QDateTime &date, DateFormatType type = DateFormatType::shortFormat);
    // One or two lines; empty without dates. `now` defaults to the clock.
    static QString formatDateTimeRange(const std::optional<QDateTime> &startDate,
                                       const std::optional<QDateTime> &endDate,
                                       std::optional<QDateTime> now = std::nullopt);
    // Whether the device's locale is a Russian one (its long dates are lower-cased in a start text).
    static bool isRuDevice();
    // Tests: the device locale's name in place of the system's; none restores it.
    static void setDeviceLocaleName(std::optional<QString> name);
};
