#include "core/data/api/http_client.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>

namespace {

std::chrono::milliseconds &transferTimeout()
{
    static std::chrono::milliseconds timeout { 120'000 };
    return timeout;
}

} // namespace

QNetworkAccessManager *httpClient()
{
    static QPointer<QNetworkAccessManager> client;
    if (!client) {
        client = new QNetworkAccessManager(QCoreApplication::instance());
        client->setTransferTimeout(int(transferTimeout().count()));
    }
    return client;
}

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
