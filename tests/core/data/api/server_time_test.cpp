/*
 * Tests how the difference between server and device clock is measured and stored, and what
 * diagnostic reports contain. The fixture fixes the device clock, signs a user in and wires a
 * ServerTimeService to a config over an in-memory table and to an adjuster that records its calls.
 * A test sets the server's reply, awaits the service, then reads the stored difference and the
 * recorded shifts. The token read moves the fixed clock, so a test that measures more than once
 * has to set it again.
 */
#include "cloud_fixture.h"
#include "config_fakes.h"
#include "core/common/clock.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/api/diagnostic_request.h"
#include "core/data/api/wire_reader.h"
#include "core/data/sync/diagnostic_reporter.h"
#include "core/data/sync/null_auth_token_error.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/server_time_service.h"
#include "core/data/sync/timestamp_adjuster.h"

using testing_support::await;

namespace {

class RecordingAdjuster : public TimestampAdjuster
{
public:
    QCoro::Task<> adjustUnsyncedTimestamps(qint64 seconds) override
    {
        shifts.append(seconds);
        co_return;
    }

    QList<qint64> shifts;
};

// A configuration whose token read takes five seconds of device time.
class SlowTokenConfig : public QVUnsecureSyncConfig
{
public:
    using QVUnsecureSyncConfig::QVUnsecureSyncConfig;

    QCoro::Task<std::optional<QString>> authToken() override
    {
        // The clock moves before the base read is awaited. A service that took the device time
        // only after the token would see 10:00:05 instead of 10:00:00 and store 85 where 90 is
        // right.
        Clock::setFixed(Clock::now().addSecs(5));
        co_return co_await QVUnsecureSyncConfig::authToken();
    }
};

class ServerTimeTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        Clock::setFixed(deviceNow);
        await(config->setUserLogin(kEmail));
        await(config->setAuthToken(token));
    }

    void TearDown() override
    {
        // The fixed time is set on the Clock class itself, not on this fixture, so without the
        // reset it would leak into tests that run later in the same process.
        Clock::reset();
        CloudTest::TearDown();
    }

    // The 700 ms matter for rounding: with the server at 10:01:30 the exact gap is 89.3 seconds,
    // yet the stored difference has to be 90, so the device time must count in whole seconds.
    const QDateTime deviceNow = QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0, 700), Qt::UTC);
    std::shared_ptr<MemoryConfigTable> table = std::make_shared<MemoryConfigTable>();
    std::shared_ptr<QVUnsecureSyncConfig> config = std::make_shared<SlowTokenConfig>(table);
    std::shared_ptr<RecordingAdjuster> adjuster = std::make_shared<RecordingAdjuster>();
    // Members are initialised in the order they are declared, so the table has to precede the
    // config, and config and adjuster the service that is built from them.
    ServerTimeService service { config, adjuster, appInfo };
};

} // namespace

TEST_F(ServerTimeTest, TheDifferenceIsStoredAndShiftsLocalObjectsOnlyWhenAsked)
{
    // The unsent dates already carry the stored difference (none before the first run), so they
    // move by the change only.
    struct Case
    {
        qint64 serverAhead;
        bool shift;
        std::optional<qint64> stored;
        std::optional<qint64> moved;
    };
    // The expected move is the new difference minus the stored one, with none counted as 0: -90 -
    // 0 = -90, and 100 - 90 = 10. A change of 0 makes no call, as in the third and fifth cases;
    // without the flag the difference is stored but nothing moves.
    for (const Case &c :
         { Case { 90, false, std::nullopt, std::nullopt }, Case { -90, true, std::nullopt, -90 },
           Case { 0, true, std::nullopt, std::nullopt }, Case { 100, true, 90, 10 },
           Case { 100, true, 100, std::nullopt }, Case { 100, false, 40, std::nullopt } }) {
        SCOPED_TRACE(c.serverAhead);
        Clock::setFixed(deviceNow);
        adjuster->shifts.clear();
        await(config->setServerTimeDiff(c.stored));
        server->setFixedNow(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0), Qt::UTC).addSecs(c.serverAhead));
        await(service.requestServerTime(c.shift));
        // Measured against the device time taken before the token was read.
        EXPECT_EQ(await(config->serverTimeDiff()), c.serverAhead);
        if (c.moved)
            EXPECT_EQ(adjuster->shifts, QList<qint64> { *c.moved });
        else
            EXPECT_TRUE(adjuster->shifts.isEmpty()) << adjuster->shifts.first();
    }
    EXPECT_EQ(lastRequest().path, QStringLiteral("/api/v1/get_server_time/"));
    EXPECT_EQ(lastRequest().header("authorization"), "Token " + token.toUtf8());
}

TEST_F(ServerTimeTest, AFailedRequestStoresNothing)
{
    // The stored 12 is a marker: after four failed replies it must still be there. The calls ask
    // for a shift, so an adjuster call made before the reply is checked would show up too.
    await(config->setServerTimeDiff(12));
    server->failNext(200, R"({"server_time":"soon"})");
    EXPECT_THROW(await(service.requestServerTime(true)), WireFormatException);
    server->failNext(200, R"({"time":"2024-03-05T10:00:00Z"})");
    EXPECT_THROW(await(service.requestServerTime(true)), WireFormatException);
    server->failNext(403, R"({"detail":"Not allowed."})");
    EXPECT_THROW(await(service.requestServerTime(true)), NetworkErrorException);
    server->failNext(500);
    EXPECT_THROW(await(service.requestServerTime(true)), InternalServerErrorException);
    EXPECT_EQ(await(config->serverTimeDiff()), 12);
    EXPECT_TRUE(adjuster->shifts.isEmpty());

    const int requests = int(server->requests().size());
    await(config->setAuthToken(std::nullopt));
    EXPECT_THROW(await(service.requestServerTime(true)), NullAuthTokenError);
    EXPECT_EQ(server->requests().size(), requests);
}

TEST_F(ServerTimeTest, DiagnosticReportsCarryWhatIsKnown)
{
    DiagnosticReporter reporter(config, appInfo);
    const QString url = server->origin() + QStringLiteral("/api/v1/auth/registration/");
    const QByteArray registration =
        R"({"username":"ann@example.org","email":"ann@example.org","password1":"pw-1","password2":"pw-1"})";

    await(reporter.sendServerChoked(url, registration));
    fake_cloud::DiagnosticReport report = server->diagnostics().last();
    EXPECT_EQ(report.kind, QStringLiteral("server_choked"));
    EXPECT_EQ(report.body.value("user").toString(), kEmail);
    EXPECT_EQ(report.body.value("email").toString(), kEmail);
    EXPECT_EQ(report.body.value("server_response").toInt(), 500);
    EXPECT_FALSE(lastRequest().body.contains("pw-1"));
    EXPECT_FALSE(lastRequest().body.contains(token.toUtf8()));

    // A response body that is not an object is left out.
    await(reporter.send(DiagnosticType::asyncWorkFailed, url, QByteArray(R"({"work_id":"w"})"),
                        QJsonValue("text")));
    // The text body is dropped and the report carries the number 202 in its place; the object body
    // sent next is passed through as it is.
    EXPECT_EQ(server->diagnostics().last().body.value("server_response").toInt(), 202);
    await(reporter.send(DiagnosticType::sameBody, url, std::nullopt,
                        QJsonObject { { "tasks", QJsonArray {} } }));
    EXPECT_EQ(server->diagnostics().last().body.value("server_response").toObject(),
              (QJsonObject { { "tasks", QJsonArray {} } }));

    // Signed out: only a server error can be reported, without user and token.
    await(config->setUserLogin(std::nullopt));
    await(config->setAuthToken(std::nullopt));
    const int reports = int(server->diagnostics().size());
    EXPECT_THROW(await(reporter.send(DiagnosticType::sameBody, url, std::nullopt)),
                 LoginAndTokenRequiredError);
    EXPECT_EQ(server->diagnostics().size(), reports);
    await(reporter.send(DiagnosticType::serverChoked, url, std::nullopt));
    EXPECT_FALSE(server->diagnostics().last().body.contains("user"));
    EXPECT_FALSE(lastRequest().hasHeader("authorization"));
}
