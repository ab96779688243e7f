#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

class DeviceSettings;

// Titles of reminders in the application language; dates in the patterns of the settings given,
// which must outlive the formatter.
class ReminderTitleFormatter
{
public:
    explicit ReminderTitleFormatter(const DeviceSettings &settings);

    // A reminder at a fixed moment: its date (relative, short) and time.
    QString formatWithDate(const QDateTime &date) const;
    // A reminder `offset` minutes before the start or end date. With an object kind and offset 0,
    // the fixed "when active" / "when overdue" texts of tasks or projects.
    QString formatWithOffset(qint64 offset, QVDateType dateType,
                             std::optional<QVObjectType> objectType = std::nullopt) const;
    // Days, hours and minutes of an offset, joined by ", "; empty for 0.
    QString intervalTitle(qint64 minutes) const;

private:
    const DeviceSettings &m_settings;
};
