/*
 * Answers date, time and weekday questions from default patterns chosen by one test of the locale:
 * a name starting with "ru" selects the Russian set, and any other name the second set.
 */
#include "core/data/settings/test_device_settings.h"

#include "core/data/settings/device_settings_defaults.h"

TestDeviceSettings::TestDeviceSettings(QString locale)
    : m_locale(std::move(locale))
{ }

QCoro::Task<> TestDeviceSettings::fetch()
{
    co_return;
}

QString TestDeviceSettings::shortDateFormat() const
{
    return DeviceSettingsDefaults::forLanguage(isRussian()).shortDate;
}

QString TestDeviceSettings::longDateFormat() const
{
    return DeviceSettingsDefaults::forLanguage(isRussian()).longDate;
}

QString TestDeviceSettings::timeFormat() const
{
    return DeviceSettingsDefaults::forLanguage(isRussian()).time;
}

bool TestDeviceSettings::is24hourFormat() const
{
    // U+202F, the narrow no-break space, marks a 12-hour pattern, so this answer follows
    // timeFormat().
    return !timeFormat().contains(QChar(0x202F));
}

int TestDeviceSettings::firstWeekday() const
{
    return DeviceSettingsDefaults::forLanguage(isRussian()).firstWeekday;
}
