#pragma once

#include "core/data/api/api_request.h"
#include "core/data/api/async_work_poller.h"
#include "core/data/api/http_client.h"
#include "fake_cloud/fake_cloud_server.h"
#include "support/test_support.h"

#include <QtNetwork/QNetworkAccessManager>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace cloud_test_detail {
template<typename... Args> QCoro::Task<> runNow(std::function<void(Args...)> action, Args... args)
{
    action(std::move(args)...);
    co_return;
}
} // namespace cloud_test_detail

// A request handler that runs a plain function. (The function is copied into the coroutine, so
// the lambda given here may capture.)
template<typename... Args>
std::function<QCoro::Task<>(Args...)> handler(std::type_identity_t<std::function<void(Args...)>> action)
{
    return [action](Args... args) { return cloud_test_detail::runNow<Args...>(action, std::move(args)...); };
}

// A fake cloud service on loopback with one account, and the application's settings pointing at it.
class CloudTest : public ::testing::Test
{
protected:
    static inline const QString kEmail = QStringLiteral("ann@example.org");
    static inline const QString kPassword = QStringLiteral("secret-1");
    static inline const QString kUserAgent =
        QStringLiteral("Quorvel/2.11.5 (org.example.quorvel; build 347; windows; PC)");
    // What the requests of these tests say about the program (kUserAgent).
    const ApiAppInfo appInfo { QStringLiteral("2.11.5"), QStringLiteral("org.example.quorvel"),
                               QStringLiteral("347"), QStringLiteral("PC"), getHttpClient() };

    void SetUp() override
    {
        server = std::make_unique<fake_cloud::FakeCloudServer>();
        ASSERT_TRUE(server->start());
        qputenv("QV_API_ORIGIN", server->origin().toUtf8());
        qputenv("QV_EVENTS_ORIGIN", server->origin().toUtf8());
        qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
        token = server->addAccount(kEmail, kPassword);
        AsyncWorkPoller::setPollInterval(std::chrono::milliseconds(1));
    }

    void TearDown() override
    {
        // Let the client close its connections before the server goes.
        appInfo.client->clearConnectionCache();
        testing_support::waitUntil([] { return false; }, 50);
        server.reset();
        qunsetenv("QV_API_ORIGIN");
        qunsetenv("QV_EVENTS_ORIGIN");
        qunsetenv("QV_ALLOW_LOOPBACK_HTTP");
        AsyncWorkPoller::setPollInterval(std::chrono::seconds(15));
        setHttpTransferTimeout(std::chrono::seconds(120));
    }

    // Runs a request with the account's token.
    template<typename Request> void run(Request &request)
    {
        request.token = token;
        testing_support::await(request.exec(appInfo));
    }

    fake_cloud::RecordedRequest lastRequest() const
    {
        const auto requests = server->requests();
        return requests.isEmpty() ? fake_cloud::RecordedRequest() : requests.last();
    }

    std::unique_ptr<fake_cloud::FakeCloudServer> server;
    QString token;
};
