// The desktop notification backend against a notification service of the test's own, over a
// private D-Bus connection.
#include "internal/platform/freedesktop_notification_backend.h"
#include "notification_service_fake.h"
#include "support/test_support.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusServer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Joins both ends of one private connection in a single process: the backend calls through
// `client`, and the service answers on the peer that `server` accepts. Taps come back the other
// way into `taps`.
class NotificationBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isConnected()) << server.lastError().message().toStdString();
        // Connected before the client dials in, so the signal for the new peer cannot be lost.
        QObject::connect(&server, &QDBusServer::newConnection, &service,
                         [this](const QDBusConnection &peer) { service.attach(peer); });
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToPeer(server.address(), QStringLiteral("notification-test")));
        ASSERT_TRUE(client->isConnected());
        // The peer is attached from the event loop. Until then the service object is not
        // registered, and a Notify call would find nobody to answer it.
        ASSERT_TRUE(waitUntil([&] { return service.attached(); }));
        backend = std::make_unique<FreedesktopNotificationBackend>(*client, QString());
        backend->setActionHandler([this](QString action, std::optional<QString> payload) {
            taps.append({ action, payload });
        });
    }
    void TearDown() override
    {
        // The backend goes first because it uses the connection closed on the next line. The name
        // must be released, as the next test opens its connection under the same one.
        backend.reset();
        QDBusConnection::disconnectFromPeer(QStringLiteral("notification-test"));
    }

    QDBusServer server { QStringLiteral("unix:tmpdir=/tmp") };
    FakeNotificationService service;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<FreedesktopNotificationBackend> backend;
    QList<std::pair<QString, std::optional<QString>>> taps;
};

TEST_F(NotificationBackendTest, ShowsWithActionsReplacesInPlaceAndDeliversTaps)
{
    await(backend->show("Time tracker", "0:00:05",
                        { { "complete", "Complete" }, { "stop_time_tracker", "Stop" } }, R"({"uuid":"a"})"));
    ASSERT_EQ(service.calls().size(), 1);
    EXPECT_EQ(service.calls()[0].summary, QStringLiteral("Time tracker"));
    EXPECT_EQ(service.calls()[0].body, QStringLiteral("0:00:05"));
    // Each action becomes two neighbouring strings, its id and then its label.
    EXPECT_EQ(service.calls()[0].actions,
              QStringList({ "complete", "Complete", "stop_time_tracker", "Stop" }));
    EXPECT_EQ(service.calls()[0].replacesId, 0u);

    await(backend->show("Time tracker", "0:00:06", { { "stop_time_tracker", "Stop" } }, R"({"uuid":"b"})"));
    ASSERT_EQ(service.calls().size(), 2);
    // The first Notify got id 1 and the fake returns a replaced id unchanged, so both sides are 1
    // here.
    EXPECT_EQ(service.calls()[1].replacesId, service.lastId());

    // Signals arrive in order: once the second one is handled, the first one was.
    service.invokeAction(service.lastId() + 100, "complete"); // somebody else's notification
    service.invokeAction(service.lastId(), "stop_time_tracker");
    ASSERT_TRUE(waitUntil([&] { return !taps.isEmpty(); }));
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps[0].first, QStringLiteral("stop_time_tracker"));
    // The payload belongs to the latest show(), hence "b" and not "a".
    EXPECT_EQ(taps[0].second, QStringLiteral(R"({"uuid":"b"})"));

    // Closed by the user: the next one is a new notification.
    service.closeNotification(service.lastId());
    // The backend gives no visible sign that it handled the closing, so the test lets the event
    // loop run for a while.
    QTest::qWait(100);
    await(backend->show("Time tracker", "0:00:07", {}, {}));
    EXPECT_EQ(service.calls().last().replacesId, 0u);
}

TEST_F(NotificationBackendTest, PermissionIsGrantedAndAMissingServiceIsNotAnError)
{
    EXPECT_EQ(await(backend->permission()), NotificationBackend::Permission::granted);
    EXPECT_EQ(await(backend->requestPermission()), NotificationBackend::Permission::granted);

    // No connection was ever opened under this name, so it is not connected; show() still has to
    // finish without throwing.
    FreedesktopNotificationBackend orphan(QDBusConnection(QStringLiteral("no-such-connection")), QString());
    EXPECT_NO_THROW(await(orphan.show("Time tracker", "0:00:01", {}, {})));
}

} // namespace
