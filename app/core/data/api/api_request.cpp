/*
 * Sends one request to the cloud API and turns its reply into a handler call, a stored work id or
 * an exception. exec() drives it: it takes over the app information, has makeRequest() build and
 * send the request, waits, and then branches on transport failure and status. Subclasses supply
 * the endpoint, the body and the error hook. The order matters, since the headers read members
 * that exec() sets first, and the error hooks read errorBody, which it stores just before calling
 * them.
 */
#include "core/data/api/api_request.h"

#include "core/common/service_origins.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/api/http_client.h"
#include "core/data/api/json_worker.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

Q_LOGGING_CATEGORY(lcApi, "qv.api")

namespace {

// exec() can resume from the reply's own finished signal, where Qt forbids deleting the reply
// directly; deleteLater waits for the event loop.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

// Errors of the HTTP client that mean no usable reply arrived (as opposed to an HTTP status that
// the client also reports as an error).
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // These are Qt's error numbers, not HTTP statuses: ConnectionRefusedError is 1 and counts,
    // ContentNotFoundError (a 404) is 203 and does not. ProtocolFailure is 399, so it has to be
    // named.
    const int code = int(error);
    return error != QNetworkReply::NoError && (code < 200 || error == QNetworkReply::ProtocolFailure);
}

} // namespace

// ---- ApiRequest

ApiRequest::~ApiRequest() = default;

QString ApiRequest::apiOrigin()
{
    const std::optional<QString> origin = ServiceOrigins::usableOrigin(ServiceOrigins::apiOrigin());
    if (!origin)
        throw ServiceOriginException(
            QStringLiteral("The address of the cloud service is not set or not allowed"));
    return *origin;
}

QString ApiRequest::requestUrl() const
{
    return apiOrigin() + QStringLiteral("/api/v1/") + endpoint();
}

QCoro::Task<std::optional<QByteArray>> ApiRequest::bodyData()
{
    co_return std::nullopt;
}

// Only a token error throws here; after any other refusal exec() ends normally with the reply left
// in errorBody. Overrides that want the rest to fail can call refuseProtocolError().
QCoro::Task<> ApiRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    checkInvalidToken();
    co_return;
}

void ApiRequest::handleAsyncResponse(const QJsonValue &reply)
{
    // A reply that is not an object reads as an empty one, so it clears workId just as a missing
    // or numeric "work_id" does.
    const QJsonValue id = reply.toObject().value(QLatin1String("work_id"));
    workId = id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
}

void ApiRequest::checkInvalidToken() const
{
    // The whole body is searched as text, so the phrase is found under any key; the match is
    // case-sensitive.
    if (errorBodyText().contains(QLatin1String("Invalid token")))
        throw InvalidTokenException();
}

void ApiRequest::refuseProtocolError(int statusCode) const
{
    // Comes first, or a bad token would surface as a plain network error.
    checkInvalidToken();
    throw NetworkErrorException(statusCode);
}

QString ApiRequest::errorBodyText() const
{
    if (!errorBody)
        return {};
    return QString::fromUtf8(QJsonDocument(*errorBody).toJson(QJsonDocument::Compact));
}

ApiRequest::Headers ApiRequest::defaultHeaders() const
{
    Headers headers;
    headers.append({ QByteArray("content-type"), QByteArray("application/json; charset=utf-8") });
    const QString agent = QStringLiteral("Quorvel/") + appVersion + QStringLiteral(" (") + packageName +
        QStringLiteral("; build ") + buildNumber + QStringLiteral("; windows; ") + deviceModel +
        QLatin1Char(')');
    headers.append({ QByteArray("user-agent"), agent.toUtf8() });
    if (token)
        headers.append({ QByteArray("authorization"), QByteArray("Token ") + token->toUtf8() });
    return headers;
}

QNetworkRequest ApiRequest::networkRequest() const
{
    QNetworkRequest request(QUrl(requestUrl(), QUrl::StrictMode));
    for (const auto &[name, value] : defaultHeaders())
        request.setRawHeader(name, value);
    request.setTransferTimeout(int(httpTransferTimeout().count()));
    // The token must never follow a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// app is taken by value so that its client stays alive in the coroutine frame while the request
// waits.
QCoro::Task<> ApiRequest::exec(ApiAppInfo app)
{
    appVersion = std::move(app.version);
    packageName = std::move(app.packageName);
    buildNumber = std::move(app.buildNumber);
    deviceModel = std::move(app.deviceModel);

    // Comes before the client check, so an empty request succeeds even without a client;
    // resultHandler is not run.
    if (hasNothingToSend())
        co_return;

    if (!app.client)
        throw QVException(QStringLiteral("A request of the cloud API has no client to go through"));
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(co_await makeRequest(app.client.get()));
    if (!reply->isFinished())
        co_await reply.get();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Both tests are needed: a connection that breaks inside the body already has a status,
    // perhaps 200, and only the error code tells that the body is incomplete.
    if (!statusAttribute.isValid() || isTransportFailure(reply->error())) {
        // Qt ends a transfer time-out by aborting, which shows as OperationCanceledError; another
        // abort of the reply is therefore reported as timed out too.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::TimeoutError;
        throw ConnectionFailedException(int(reply->error()), reply->errorString(), timedOut);
    }

    const int status = statusAttribute.toInt();
    const bool handled =
        status == 200 || status == 201 || status == 202 || status == 400 || status == 401 || status == 403;
    if (!handled) {
        qCDebug(lcApi).noquote() << "Network error " + QString::number(status) + QStringLiteral(": ") +
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (status == 500)
            throw InternalServerErrorException();
        throw NetworkErrorException(status);
    }

    // Read before reset() gives up the reply; body lives on in this frame across the await.
    const QByteArray body = reply->readAll();
    reply.reset();
    const QJsonValue decoded = co_await json_worker::decodeReply(body, status);

    if (status == 200 || status == 201) {
        if (resultHandler)
            co_await resultHandler(decoded);
        co_return;
    }
    if (status == 202) {
        // An empty 202 body leaves workId as it was.
        if (!body.isEmpty())
            handleAsyncResponse(decoded);
        co_return;
    }
    if (!decoded.isObject()) {
        // Drops the body of an earlier exec(), so it is not taken for this reply's.
        errorBody.reset();
        throw UnexpectedReplyException(status, QStringLiteral("The error reply is not a JSON object"));
    }
    errorBody = decoded.toObject();
    co_await handleProtocolError(status);
}

// ---- GetApiRequest, PostApiRequest

QCoro::Task<QNetworkReply *> GetApiRequest::makeRequest(QNetworkAccessManager *client)
{
    co_return client->get(networkRequest());
}

QCoro::Task<std::optional<QByteArray>> PostApiRequest::bodyData()
{
    const std::optional<OrderedJsonObject> object = body();
    if (!object)
        co_return std::nullopt;
    co_return object->toJson();
}

QCoro::Task<QNetworkReply *> PostApiRequest::makeRequest(QNetworkAccessManager *client)
{
    const QNetworkRequest request = networkRequest();
    const std::optional<QByteArray> data = co_await bodyData();
    // An absent body is posted as zero bytes, not as an empty JSON object.
    co_return client->post(request, data.value_or(QByteArray()));
}

// ---- BaseAsyncRequest, BaseLegacyRequest

std::optional<OrderedJsonObject> BaseAsyncRequest::body() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("work_id"), workId);
    return object;
}

void BaseAsyncRequest::handleAsyncResponse(const QJsonValue &reply)
{
    Q_UNUSED(reply);
    // Here 202 means the work is not done yet: workId is left alone, so the same id can be posted
    // again.
    inProgress = true;
}

QString BaseLegacyRequest::requestUrl() const
{
    // Leaves out "api/v1/": "account/check_legacy_user/" is appended straight to the origin and
    // one slash.
    return apiOrigin() + QLatin1Char('/') + endpoint();
}

std::optional<OrderedJsonObject> BaseLegacyRequest::body() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("login"), login);
    object.insert(QStringLiteral("password"), password);
    return object;
}
