#pragma once

#include <QtCore/QString>

// The patterns used when the system supplies none: one set for Russian, one for every other
// interface language.
struct DeviceSettingsDefaults
{
    QString shortDate;
    QString longDate;
    QString time;
    int firstWeekday = 6;

    static DeviceSettingsDefaults forLanguage(bool russian);
};
