/*
 * Runs requests against the fixture's local server and checks how the request layer reports
 * failure, waiting and refusal. A fault, a delay or an amount of work is set on the server first,
 * then run() sends the request, and the test looks at the exception, the handler's value or the
 * requests the server saw. The origin and the loopback switch are environment variables of the
 * whole process, so a value set in one step still holds in the next.
 */
#include "cloud_fixture.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/api/data_requests.h"

#include <QtNetwork/QTcpServer>

#include <chrono>

using namespace std::chrono_literals;

TEST_F(CloudTest, NoReplyIsANetworkErrorWithoutCode)
{
    enum class Fault { hang, drop, refused };
    for (const Fault fault : { Fault::hang, Fault::drop, Fault::refused }) {
        SCOPED_TRACE(int(fault));
        // Only the hang waits for the time-out; the others must fail on their own long before a
        // loaded machine could reach it.
        setHttpTransferTimeout(fault == Fault::hang ? 400ms : 30s);
        if (fault == Fault::hang)
            server->hangNext();
        if (fault == Fault::drop)
            server->dropNext();
        if (fault == Fault::refused) {
            // Listening once makes the system pick a free port, and the end of the block closes
            // the socket again, so the address in QV_API_ORIGIN has nobody behind it. The loop
            // never puts the origin back, so this fault has to stay last in the list.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            qputenv("QV_API_ORIGIN", QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()).toUtf8());
        }
        GetTimeRequest request;
        try {
            run(request);
            ADD_FAILURE() << "no failure";
        } catch (const ConnectionFailedException &error) {
            EXPECT_FALSE(error.statusCode().has_value());
            // All three faults share one exception type; the flag alone tells a time-out from a
            // lost or refused connection.
            EXPECT_EQ(error.timedOut(), fault == Fault::hang);
        }
    }
}

TEST_F(CloudTest, ASlowReplyWithinTheTimeOutArrives)
{
    setHttpTransferTimeout(2s);
    server->delayNext(150);
    GetTimeRequest request;
    QJsonValue reply;
    request.resultHandler = handler<QJsonValue>([&reply](QJsonValue value) { reply = value; });
    run(request);
    EXPECT_TRUE(reply.toObject().value("server_time").isString());
}

TEST_F(CloudTest, ARefusedOriginStopsTheRequestBeforeAnythingIsSent)
{
    // Each throw has one cause: here the origin is still set but loopback HTTP is off, below
    // loopback HTTP is on again but the origin is gone. The empty request list at the end covers
    // both runs.
    qputenv("QV_ALLOW_LOOPBACK_HTTP", "0");
    GetTimeRequest request;
    EXPECT_THROW(run(request), ServiceOriginException);
    qunsetenv("QV_API_ORIGIN");
    qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
    EXPECT_THROW(run(request), ServiceOriginException);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(CloudTest, ServerSideWorkIsPolledUntilItEndsOrTheTenthPoll)
{
    struct Case
    {
        int pollsInProgress;
        int expectedPolls;
        bool timesOut;
    };
    const Case cases[] = {
        { 0, 1, false },
        { 2, 3, false },
        { 9, 10, false }, // the tenth poll delivers: a success
        { -1, 10, true }, // still in progress after the tenth poll
    };
    server->putRecord(kEmail, QStringLiteral("tasks"),
                      QJsonObject { { "uuid", "t1" }, { "title", "Write" } });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pollsInProgress);
        // Polls are counted from the server's request list, so those of the previous case must be
        // dropped first.
        server->clearRequests();
        server->setAsyncWork(c.pollsInProgress);
        int delivered = 0;
        QJsonValue data;
        const ApiRequest::ResultHandler deliver = handler<QJsonValue>([&](QJsonValue value) {
            ++delivered;
            data = value;
        });

        GetDataRequest download;
        download.resultHandler = deliver;
        run(download);
        ASSERT_TRUE(download.workId.has_value());
        // The first answer yields only a work ID. The same handler goes into the polls below, so a
        // later count of 1 can come from a poll alone.
        EXPECT_EQ(delivered, 0);

        std::optional<std::pair<QString, QJsonObject>> report;
        const QString workId = *download.workId;
        QCoro::Task<> wait = AsyncWorkPoller::wait(
            appInfo,
            [&]() -> std::unique_ptr<BaseAsyncRequest> {
                // Each call builds a new request, since ownership passes to the caller with the
                // returned pointer.
                auto poll = std::make_unique<AsyncGetRequest>(workId);
                poll->token = token;
                poll->resultHandler = deliver;
                return poll;
            },
            handler<QString, QJsonObject>(
                [&report](QString url, QJsonObject body) { report = std::make_pair(url, body); }));
        const auto await = [&] { testing_support::await(std::move(wait)); };
        if (c.timesOut) {
            EXPECT_THROW(await(), AsyncWorkTimeoutException);
            ASSERT_TRUE(report.has_value());
            EXPECT_EQ(report->first, server->origin() + QStringLiteral("/api/v1/async_receive_status/"));
            EXPECT_EQ(report->second, (QJsonObject { { "work_id", workId } }));
            EXPECT_EQ(delivered, 0);
        } else {
            await();
            EXPECT_FALSE(report.has_value());
            EXPECT_EQ(delivered, 1);
            EXPECT_EQ(data.toObject().value("tasks").toArray().size(), 1);
        }
        EXPECT_EQ(server->requestsTo(QStringLiteral("async_receive_status")).size(), c.expectedPolls);
    }
}
