#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// What the operating system's regional settings say about dates and times. The shell hands it to
// the formatters and week computations that need it.
class DeviceSettings
{
public:
    virtual ~DeviceSettings() = default;

    // First day of the week, 0 = Monday to 6 = Sunday.
    virtual int firstWeekday() const = 0;
    // Unicode (LDML) date patterns: the short date, the long date without a leading weekday, and
    // the time of day.
    virtual QString shortDateFormat() const = 0;
    virtual QString longDateFormat() const = 0;
    virtual QString timeFormat() const = 0;

    // Reads the patterns of the operating system's regional settings again; settings that do not
    // come from the system have nothing to read.
    virtual QCoro::Task<> fetch();
    // Whether times are shown on the 24-hour clock: true unless the time pattern ends with the
    // AM/PM marker "a".
    virtual bool is24hourFormat() const;
};
