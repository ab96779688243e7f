/*
 * Supplies what `ApiRequest::exec` asks of each data request: its path, its body and its reaction
 * to a refusal. Downloads, their poll and the time request turn a refusal into an exception, while
 * an upload and its poll pass the error body on to their handlers. An upload also encodes its own
 * body in the background and can be skipped altogether.
 */
#include "core/data/api/data_requests.h"

#include "core/data/api/json_worker.h"
#include "core/domain/util/date_time_string_formatter.h"

#include <QtCore/QUrl>

// ---- GetDataRequest

QString GetDataRequest::endpoint() const
{
    return {};
}

QCoro::Task<> GetDataRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    // Makes the function a coroutine, so an exception from the line above is kept in the task and
    // rises where the task is awaited, not at the call.
    co_return;
}

// ---- GetDeltaRequest

GetDeltaRequest::GetDeltaRequest(QDateTime lastSynced)
    : m_lastSynced(std::move(lastSynced))
{ }

QString GetDeltaRequest::endpoint() const
{
    return QStringLiteral("delta/");
}

std::optional<OrderedJsonObject> GetDeltaRequest::body() const
{
    OrderedJsonObject object;
    // Converted first, so the text does not depend on the machine's zone: 12:00 at UTC+2 is
    // formatted as 10:00 UTC.
    object.insert(QStringLiteral("last_synced"), DateTimeStringFormatter::toIsoString(m_lastSynced.toUTC()));
    return object;
}

QCoro::Task<> GetDeltaRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    co_return;
}

// ---- AsyncGetRequest

QString AsyncGetRequest::endpoint() const
{
    return QStringLiteral("async_receive_status/");
}

QCoro::Task<> AsyncGetRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    co_return;
}

// ---- SendDataRequest

SendDataRequest::SendDataRequest(OrderedJsonObject upload)
    : m_upload(std::move(upload))
{ }

QString SendDataRequest::endpoint() const
{
    return {};
}

std::optional<OrderedJsonObject> SendDataRequest::body() const
{
    return m_upload;
}

QCoro::Task<std::optional<QByteArray>> SendDataRequest::bodyData()
{
    // The object is passed by value: the worker thread gets its own copy and `body` can still
    // return the upload afterwards.
    co_return co_await json_worker::encode(m_upload);
}

bool SendDataRequest::hasNothingToSend() const
{
    return m_upload.isEmpty();
}

namespace {

QCoro::Task<> deliverUploadError(QJsonObject errorBody, ApiRequest::ResultHandler resultHandler,
                                 UploadErrorHandler errorHandler)
{
    // The handlers run one after the other, and a failure in the first keeps the second from
    // running. Either may be unset, and calling an empty std::function would throw.
    if (resultHandler)
        co_await resultHandler(errorBody);
    if (errorHandler)
        co_await errorHandler(errorBody);
}

} // namespace

QCoro::Task<> SendDataRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    // Comes first because it throws: with an invalid token neither handler runs.
    checkInvalidToken();
    co_await deliverUploadError(errorBody.value_or(QJsonObject()), resultHandler, errorHandler);
}

// ---- AsyncSendRequest

QString AsyncSendRequest::endpoint() const
{
    return QStringLiteral("async_send_status/");
}

QCoro::Task<> AsyncSendRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    checkInvalidToken();
    co_await deliverUploadError(errorBody.value_or(QJsonObject()), resultHandler, errorHandler);
}

// ---- GetObjectRequest

GetObjectRequest::GetObjectRequest(QString kindName, QString uuid)
    : m_kindName(std::move(kindName))
    , m_uuid(std::move(uuid))
{ }

GetObjectRequest::GetObjectRequest(QVObjectType kind, QString uuid)
    : GetObjectRequest(enumName(kind), std::move(uuid))
{ }

// For kind "task" and uuid "a/b" the path is "get_task/a%2Fb/".
QString GetObjectRequest::endpoint() const
{
    // The uuid comes from a server reply: encoded, it stays one path segment whatever it holds.
    return QStringLiteral("get_") + m_kindName + QLatin1Char('/') +
        QString::fromLatin1(QUrl::toPercentEncoding(m_uuid)) + QLatin1Char('/');
}

QCoro::Task<> GetObjectRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    co_return;
}

// ---- GetTimeRequest

QString GetTimeRequest::endpoint() const
{
    return QStringLiteral("get_server_time/");
}

QCoro::Task<> GetTimeRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    co_return;
}
