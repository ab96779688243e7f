/*
 * Gives tests a fixed time, locale and date format, plus short builders for model objects that
 * exist in memory alone. SetUp puts the clock, the language and the device settings in place and
 * TearDown takes back the clock and the settings, so derived fixtures should call both. The
 * builders set the uuid as title too, which lets a test recognise an object by either.
 */
#pragma once

#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "internal/service_locator.h"

#include <QtCore/QDateTime>
#include <gtest/gtest.h>

// Objects built in memory, the clock fixed at 12:00 on Tuesday 5 March 2024, dates written in
// fixed patterns and English texts.
class ObjectsTest : public ::testing::Test
{
protected:
    // Constant answers keep formatted dates the same on every machine, whatever its regional
    // settings.
    struct Settings : DeviceSettings
    {
        int firstWeekday() const override { return 0; }
        QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
        QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
        QString timeFormat() const override { return QStringLiteral("HH:mm"); }
    };

    // The month comes last because most dates lie in March: `at(5, 12)` is 5 March 12:00, and
    // `at(1, 0, 0, 4)` is 1 April at midnight. The result is in local time.
    static QDateTime at(int day, int hour = 0, int minute = 0, int month = 3)
    {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute));
    }
    static QDateTime now() { return at(5, 12); }

    void SetUp() override
    {
        Clock::setFixed(now());
        Localization::setLocale(QStringLiteral("en"));
        ServiceLocator::instance().registerSingleton<DeviceSettings>(deviceSettings);
    }
    void TearDown() override
    {
        ServiceLocator::instance().unregister<DeviceSettings>();
        Clock::reset();
    }

    // The original dates start equal to the current ones, as for a task that was never moved; a
    // test of a moved task changes one pair afterwards.
    static QVTask task(const QString &uuid, std::optional<QDateTime> start = std::nullopt,
                       std::optional<QDateTime> end = std::nullopt, QDateTime created = at(1))
    {
        QVTask task;
        task.uuid = uuid;
        task.title = uuid;
        task.startDate = start;
        task.endDate = end;
        task.originalStartDate = start;
        task.originalEndDate = end;
        task.creationDate = created;
        return task;
    }
    // Unlike `task`, both dates are required here, and the rule is applied on top of them.
    static QVTask recurring(const QString &uuid, const QDateTime &start, const QDateTime &end,
                            Repetition rule)
    {
        QVTask series = task(uuid, start, end);
        series.repetition = rule;
        return series;
    }
    template<typename T> static T object(const QString &uuid, QDateTime created = at(1))
    {
        T object;
        object.uuid = uuid;
        object.title = uuid;
        object.creationDate = created;
        return object;
    }
    // Keeps the order of the input, so it can be used to check sorting.
    template<typename T> static QStringList uuids(const QList<T> &objects)
    {
        QStringList result;
        for (const T &object : objects) {
            // Objects held by value are read with a dot, pointer-like entries with an arrow. The
            // choice must be made at compile time, because the branch not taken would not compile
            // for the given type.
            if constexpr (std::is_base_of_v<QVObject, T>)
                result.append(object.uuid);
            else
                result.append(object->uuid);
        }
        return result;
    }

    // The settings registered above, for what the test builds with its own hands.
    std::shared_ptr<DeviceSettings> deviceSettings = std::make_shared<Settings>();
};
