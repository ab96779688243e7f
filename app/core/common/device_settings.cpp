/*
 * Default behaviour for settings that derive everything from their patterns.
 */
#include "core/common/device_settings.h"

QCoro::Task<> DeviceSettings::fetch()
{
    co_return;
}

bool DeviceSettings::is24hourFormat() const
{
    return !timeFormat().endsWith(QLatin1Char('a'));
}
