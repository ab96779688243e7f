/*
 * Supplies fallback date and time patterns and a first weekday for two language groups.
 */
#include "core/data/settings/device_settings_defaults.h"

DeviceSettingsDefaults DeviceSettingsDefaults::forLanguage(bool russian)
{
    // Joins two parts with a space at which a line does not break.
    const QString narrowNoBreakSpace = QString(QChar(0x202F));
    if (russian)
        return { QStringLiteral("d.MM.yyyy"),
                 QStringLiteral("d MMMM yyyy") + narrowNoBreakSpace + QStringLiteral("г."),
                 QStringLiteral("H:mm"), 0 };
    return { QStringLiteral("MM/d/yyyy"), QStringLiteral("MMMM d, yyyy"),
             QStringLiteral("h:mm") + narrowNoBreakSpace + QStringLiteral("a"), 6 };
}
