#pragma once

#include "core/domain/model/qv_enum_traits.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

class DeviceSettings;

// The device's short or long date pattern. (`short` and `long` are reserved words in C++.)
enum class DateFormatType { shortFormat, longFormat };

template<> struct QVEnumTraits<DateFormatType>
{
    static constexpr std::string_view typeName = "DateFormatType";
    static constexpr std::array<std::string_view, 2> names = { "short", "long" };
};

// Dates and times in the device's patterns and the application language. The formatter reads the
// settings it is given at each call; they must outlive it.
class DateTimeFormatter
{
public:
    explicit DateTimeFormatter(const DeviceSettings &settings);

    // The time in the device's time pattern, without a leading zero of the hour ("9:05").
    QString formatTime(const QDateTime &date) const;
    // "today", "tomorrow" or "yesterday" with relative formatting, else the date in the device's
    // short or long pattern without a leading zero.
    QString formatDate(const QDateTime &date, bool enableRelativeFormatting = true,
                       DateFormatType type = DateFormatType::shortFormat) const;
    // The full weekday name, capitalised, then ", " and the date in the long pattern.
    QString formatDateWithFullWeekday(const QDateTime &date) const;

private:
    const DeviceSettings &m_settings;
};
