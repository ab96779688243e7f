#pragma once

#include "core/common/device_settings.h"

// Device settings of the "test" environment: the default patterns of a fixed locale ("en_US"),
// never read from the system.
class TestDeviceSettings : public DeviceSettings
{
public:
    explicit TestDeviceSettings(QString locale = QStringLiteral("en_US"));

    QCoro::Task<> fetch() override;

    QString shortDateFormat() const override;
    QString longDateFormat() const override;
    QString timeFormat() const override;
    bool is24hourFormat() const override;
    int firstWeekday() const override;

    const QString &locale() const { return m_locale; }

private:
    bool isRussian() const { return m_locale.startsWith(QLatin1String("ru")); }

    QString m_locale;
};
