#pragma once

#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/server_time_diff_source.h"
#include "internal/service_locator.h"

#include <QtCore/QDateTime>
#include <gtest/gtest.h>

#include <functional>

inline QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

struct FakeDeviceSettings : DeviceSettings
{
    int firstWeekday() const override { return weekStart; }
    QString shortDateFormat() const override { return shortDate; }
    QString longDateFormat() const override { return longDate; }
    QString timeFormat() const override { return time; }

    int weekStart = 0;
    QString shortDate = QStringLiteral("dd.MM.yyyy");
    QString longDate = QStringLiteral("dd MMMM yyyy");
    QString time = QStringLiteral("HH:mm");
};

struct FakeServerTimeDiffSource : ServerTimeDiffSource
{
    // As a coroutine, it delivers the exception through the returned task, to whoever awaits it.
    // The counter rises before the failure check, so failed reads count too.
    QCoro::Task<std::optional<qint64>> serverTimeDiff() override
    {
        ++reads;
        if (failure)
            throw QVException(QStringLiteral("configuration read failed"));
        co_return difference;
    }

    std::optional<qint64> difference;
    bool failure = false;
    int reads = 0;
};

// Registers the device settings fake and restores the clock and the locator afterwards.
class DateTest : public ::testing::Test
{
protected:
    void SetUp() override { ServiceLocator::instance().registerSingleton<DeviceSettings>(settings); }
    // The clock and the locator outlive a test, so anything left in them would reach the next one.
    // A test registers the time difference source itself; SetUp does not.
    void TearDown() override
    {
        Clock::reset();
        ServiceLocator::instance().unregister<DeviceSettings>();
        ServiceLocator::instance().unregister<ServerTimeDiffSource>();
    }

    std::shared_ptr<FakeDeviceSettings> settings = std::make_shared<FakeDeviceSettings>();
};
