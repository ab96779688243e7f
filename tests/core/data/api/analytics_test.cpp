/*
 * Checks what an AnalyticsManager delivers to the events service: the exact bytes of one event,
 * the codes and details of others, the installation id, and the quiet end of sends that cannot
 * succeed. The base fixture points QV_EVENTS_ORIGIN at the loopback server, and the login in the
 * sync configuration decides whether an event has an e-mail. A send may finish before its request
 * has been served, so tests wait for the arrival before they read the recorded event.
 */
#include "cloud_fixture.h"
#include "config_fakes.h"
#include "core/common/clock.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>
#include <QtNetwork/QTcpServer>

#include <chrono>

using namespace std::chrono_literals;
using testing_support::await;

namespace {

class AnalyticsTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        // Stored before init(), because a manager initialised without a stored id makes up a
        // random one.
        settings->provide(AppSettingKeys::installationId, QStringLiteral("install-7"));
        manager = std::make_unique<AnalyticsManager>(settings, syncConfig, appInfo.version);
        await(manager->init());
    }

    void TearDown() override
    {
        // The clock is shared by the whole test program; without the reset a fixed time would
        // carry over into later tests.
        Clock::reset();
        CloudTest::TearDown();
    }

    // Waits until the events service received `count` events.
    bool eventsArrived(int count) const
    {
        return testing_support::waitUntil([&] { return server->events().size() >= count; }, 5000);
    }

    std::shared_ptr<TestAppSettings> settings = std::make_shared<TestAppSettings>();
    std::shared_ptr<MemoryConfigTable> table = std::make_shared<MemoryConfigTable>();
    std::shared_ptr<QVUnsecureSyncConfig> syncConfig = std::make_shared<QVUnsecureSyncConfig>(table);
    std::unique_ptr<AnalyticsManager> manager;
};

} // namespace

TEST_F(AnalyticsTest, AnEventReachesTheEventsService)
{
    // Noon UTC plus 300 ms, handed over as local time: the expected 12:00:00Z shows both the
    // conversion back to UTC and the dropped milliseconds.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(12, 0, 0, 300), Qt::UTC).toLocalTime());
    await(syncConfig->setUserLogin(kEmail));
    await(manager->sendTaskCreationEvent());
    ASSERT_TRUE(eventsArrived(1));

    const fake_cloud::RecordedRequest sent = server->requestsTo(QStringLiteral("/api/events/")).first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.header("content-type"), "application/json; charset=utf-8");
    // Unlike the API requests, an event carries neither the account's token nor the program's own
    // user agent.
    EXPECT_FALSE(sent.hasHeader("authorization"));
    EXPECT_FALSE(sent.header("user-agent").startsWith("Quorvel/"));

    const QJsonObject event = server->events().first();
    EXPECT_FALSE(QUuid::fromString(event.value("id").toString()).isNull());
    // Text and not a parsed object, so that the order of the keys counts too. The random id is
    // checked by itself above and then put in front of this remainder.
    const QString expected =
        QStringLiteral(R"(","event_datetime":"2024-03-05T12:00:00Z","install_id":"install-7",)"
                       R"("app_version":"2.11.5","app_platform":"windows","event_category":0,)"
                       R"("event_type":11,"email":"ann@example.org"})");
    EXPECT_EQ(QString::fromUtf8(sent.body),
              QStringLiteral(R"({"id":")") + event.value("id").toString() + expected);
}

TEST_F(AnalyticsTest, EventsCarryTheirCodesAndDetails)
{
    struct Case
    {
        const char *name;
        std::function<QCoro::Task<>()> send;
        int category;
        int type;
        QJsonValue details; // undefined: no "event_details"
    };
    const Case cases[] = {
        { "internal error", [&] { return manager->sendInternalAppErrorEvent("Boom", "at main()"); }, 1, 100,
          QJsonObject { { "error", QJsonObject { { "exception", "Boom" }, { "stack", "at main()" } } } } },
        { "onboarding with answers",
          [&] {
              return manager->sendOnboardingCompletionEvent(QList<int> { 0, 2 });
          },
          0, 23, QJsonObject { { "chosen_options", QJsonArray { 0, 2 } } } },
        { "onboarding without a poll", [&] { return manager->sendOnboardingCompletionEvent(std::nullopt); },
          0, 23, QJsonValue::Undefined },
        { "account", [&] { return manager->sendAccountCreationEvent(); }, 0, 3,
          QJsonObject { { "lang", "en" } } },
        { "first launch", [&] { return manager->sendFirstAppLaunchEvent(); }, 0, 20, QJsonValue::Undefined },
        { "timer stopped", [&] { return manager->sendTimeTrackerStoppedEvent(); }, 0, 41,
          QJsonValue::Undefined },
        { "folder cancelled", [&] { return manager->sendCategoryCancellationEvent(); }, 0, 37,
          QJsonValue::Undefined },
    };
    int count = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        await(c.send());
        // Events of earlier rows stay in the list, so the third row waits for three; after that
        // the last one is this row's.
        ASSERT_TRUE(eventsArrived(++count));
        const QJsonObject event = server->events().last();
        EXPECT_EQ(event.value("event_category").toInt(), c.category);
        EXPECT_EQ(event.value("event_type").toInt(), c.type);
        // An absent key reads as Undefined, so the rows without details also prove that no null or
        // empty object was sent.
        EXPECT_EQ(event.value("event_details"), c.details);
        EXPECT_FALSE(event.contains("email")); // signed out
    }
}

TEST_F(AnalyticsTest, WithoutAStoredInstallationIdEachRunHasItsOwn)
{
    // Takes away the id stored in SetUp. `manager` has read it already and keeps it, as the last
    // check shows.
    settings->provide(AppSettingKeys::installationId, std::nullopt);
    // Two managers over the same settings play two runs of the program; differing ids mean the
    // first left none for the second to pick up.
    AnalyticsManager first(settings, syncConfig, appInfo.version);
    AnalyticsManager second(settings, syncConfig, appInfo.version);
    await(first.init());
    await(second.init());
    EXPECT_FALSE(QUuid::fromString(first.installationId()).isNull());
    EXPECT_NE(first.installationId(), second.installationId());
    EXPECT_EQ(manager->installationId(), QStringLiteral("install-7"));
}

TEST_F(AnalyticsTest, SendingCompletesQuietlyWhenOffUnreachableSlowOrBroken)
{
    // Off: no events origin.
    qunsetenv("QV_EVENTS_ORIGIN");
    // The same manager serves all the steps, so a changed origin has to take effect at the next
    // send.
    await(manager->sendAppLaunchEvent());

    // Unreachable.
    QTcpServer closed;
    // Listening and closing again yields a port nobody answers on; the number must be read before
    // close().
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    qputenv("QV_EVENTS_ORIGIN", QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()).toUtf8());
    closed.close();
    await(manager->sendAppLaunchEvent());

    // Refused origin (plain http to another host).
    qputenv("QV_EVENTS_ORIGIN", "http://events.example.org");
    await(manager->sendAppLaunchEvent());
    // A condition that is never true makes this a plain 200 ms pause, in which a stray event would
    // have time to show up.
    testing_support::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(server->events().isEmpty());

    // Slow: the operation does not wait for the reply, which still arrives; an error reply is ignored.
    qputenv("QV_EVENTS_ORIGIN", server->origin().toUtf8());
    // The reply is held for 1500 ms and the send must return within 1000, so waiting for the reply
    // would fail the check.
    server->delayNext(1500, 1, QStringLiteral("/api/events/"));
    QElapsedTimer timer;
    timer.start();
    await(manager->sendTaskCompletionEvent());
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(eventsArrived(1));
    server->failNext(500, {}, 1, QStringLiteral("/api/events/"));
    await(manager->sendTaskCompletionEvent());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return server->requestsTo(QStringLiteral("/api/events/")).size() == 2; }));

    // Broken configuration: the login cannot be read; nothing is sent and nothing is raised.
    table->values.insert(QStringLiteral("UserLogin"), qint64(3));
    const int before = int(server->requestsTo(QStringLiteral("/api/events/")).size());
    await(manager->sendTaskDeletionEvent());
    testing_support::waitUntil([] { return false; }, 200);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/api/events/")).size(), before);
}
