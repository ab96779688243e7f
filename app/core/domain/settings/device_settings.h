#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// The date and time patterns and the first day of the week that every date formatter uses.
// Patterns use the pattern letters of the date formatter ("d", "MM", "MMMM", "yyyy", "H", "h",
// "mm", "a"). `firstWeekday` counts 0 = Monday ... 6 = Sunday.
class DeviceSettings
{
public:
    virtual ~DeviceSettings() = default;

    // Reads the patterns of the operating system's regional settings.
    virtual QCoro::Task<> fetch() = 0;

    virtual QString shortDateFormat() const = 0;
    virtual QString longDateFormat() const = 0;
    virtual QString timeFormat() const = 0;
    virtual bool is24hourFormat() const = 0;
    virtual int firstWeekday() const = 0;
};
