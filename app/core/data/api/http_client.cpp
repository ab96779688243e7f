/*
 * Makes network clients whose idle time-out comes from one shared value, read when the client is
 * created; changing it later leaves existing clients as they were.
 */
#include "core/data/api/http_client.h"

#include <QtNetwork/QNetworkAccessManager>

namespace {

std::chrono::milliseconds &transferTimeout()
{
    static std::chrono::milliseconds timeout { 120'000 };
    return timeout;
}

} // namespace

std::unique_ptr<QNetworkAccessManager> getHttpClient()
{
    auto client = std::make_unique<QNetworkAccessManager>();
    client->setTransferTimeout(int(transferTimeout().count()));
    return client;
}

void setHttpTransferTimeout(std::chrono::milliseconds timeout)
{
    transferTimeout() = timeout;
}

std::chrono::milliseconds httpTransferTimeout()
{
    return transferTimeout();
}
