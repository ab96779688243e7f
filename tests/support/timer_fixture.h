#pragma once

#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "features/shared/timer/app_lifecycle.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/shared/timer/timer_ticker.h"
#include "internal/object_status_wiring.h"
#include "internal/timer_wiring.h"
#include "lists_database_fixture.h"

#include <QtCore/QByteArray>

#include <ctime>

// The time-tracking tests run in a zone with daylight-saving changes.
class BerlinZone : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};

// A fresh database (see ListsDatabaseTest: the clock fixed at 12:00 on Tuesday 5 March 2024), the
// time-tracking services over it, a ticker with a lifecycle the test drives, and the usage events
// recorded.
class TimerTest : public ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        lifecycle = new AppLifecycle;
        ticker = new TimerTicker(timings, changes, lifecycle);
        ticker->init();
        services.objectByType = [source = source](QVObjectType type, QString uuid) {
            return source->getObjectByType(type, std::move(uuid));
        };
        services.completeObject = [](QString uuid, std::optional<QVObjectType> type) {
            return complete(std::move(uuid), type);
        };
        services.sendUsageEvent = [this](bool started) { usageEvents.append(started); };
        services.ticker = ticker;
        TimerWiring::addReads(services, source, std::make_shared<EventDataRepository>(source));
    }
    void TearDown() override
    {
        delete ticker;
        delete lifecycle;
        ListsDatabaseTest::TearDown();
    }

    static QCoro::Task<> complete(QString uuid, std::optional<QVObjectType> type)
    {
        ToggleObjectCompletionUseCase command;
        command.uuid = std::move(uuid);
        command.type = type;
        co_await command.call(ObjectStatusWiring::commandServices());
    }

    // A stored timing of the object; running without `stop`.
    QVTiming timing(const QVObject &parent, const QDateTime &start,
                    std::optional<QDateTime> stop = std::nullopt)
    {
        QVTiming value(parent.uuid, parent.objectType(), start);
        value.uuid = QStringLiteral("timing-%1").arg(++timingCount);
        value.stopDate = stop;
        value.changedDate = start;
        value.internalId = testing_support::await(source->saveObject(value));
        return value;
    }
    QList<QVTiming> running() { return testing_support::await(timings->getRunningTimings()); }
    // Lets the zero-delay broadcasts and the events they cause run.
    static void settle(int turns = 5)
    {
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::shared_ptr<TimingDataRepository> timings = std::make_shared<TimingDataRepository>(source);
    AppLifecycle *lifecycle = nullptr;
    TimerTicker *ticker = nullptr;
    TimerDependencies services { .timings = timings, .changes = changes, .deviceSettings = deviceSettings };
    QList<bool> usageEvents;
    int timingCount = 0;
};
