#pragma once

#include "core/data/api/api_app_info.h"
#include "core/data/api/ordered_json.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One call of the cloud REST API. The caller creates it, sets `token`, `resultHandler` and the
// kind's own fields, awaits `exec` once with the program's description and then reads `workId` or
// `errorBody`.
//
// `exec` sends the request through the shared client, sorts the reply by its status (200/201
// success, 202 server-side work, 400/401/403 protocol error; 500 raises
// InternalServerErrorException, any other status NetworkErrorException), decodes the body off the
// UI thread and hands it to the result handler or the protocol-error hook. Without any reply the
// client's failure arrives as ConnectionFailedException.
class ApiRequest
{
public:
    using ResultHandler = std::function<QCoro::Task<>(QJsonValue)>;
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    virtual ~ApiRequest();

    ResultHandler resultHandler;
    std::optional<QString> token;
    std::optional<QString> workId;
    std::optional<QJsonObject> errorBody;

    // Copied from the ApiAppInfo of every run; they only feed the user-agent header.
    QString appVersion;
    QString packageName;
    QString buildNumber;
    QString deviceModel;

    // The path below the base path "/api/v1/": never starts with "/", ends with "/" unless it
    // carries a query.
    virtual QString endpoint() const = 0;
    // The configured origin, the base path and the endpoint. Fails with ServiceOriginException
    // when the API's origin is not usable.
    virtual QString requestUrl() const;
    // The body text, or none.
    virtual QCoro::Task<std::optional<QByteArray>> bodyData();
    virtual QCoro::Task<QNetworkReply *> makeRequest(QNetworkAccessManager *client) = 0;
    virtual QCoro::Task<> handleProtocolError(int statusCode);
    virtual void handleAsyncResponse(const QJsonValue &reply);

    QCoro::Task<> exec(ApiAppInfo app);
    Headers defaultHeaders() const;

protected:
    // The base check: raises InvalidTokenException when the error body, written as JSON text,
    // contains "Invalid token".
    void checkInvalidToken() const;
    // The error body written as compact JSON text (empty when there is none).
    QString errorBodyText() const;
    // The hook of requests whose refusal is a failure: the base check, then NetworkErrorException
    // with the status (a refused download, file link, metadata or time request must not pass for
    // a success).
    void refuseProtocolError(int statusCode) const;
    // Whether `exec` should skip the request entirely.
    virtual bool hasNothingToSend() const { return false; }
    QNetworkRequest networkRequest() const;
    // The API's usable origin; fails with ServiceOriginException.
    static QString apiOrigin();
};

// A request sent with GET; no body.
class GetApiRequest : public ApiRequest
{
public:
    QCoro::Task<QNetworkReply *> makeRequest(QNetworkAccessManager *client) override;
};

// A request sent with POST. Kinds with a body give it as an ordered JSON object (`body`), encoded
// on the UI thread unless the kind overrides `bodyData`.
class PostApiRequest : public ApiRequest
{
public:
    virtual std::optional<OrderedJsonObject> body() const { return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> bodyData() override;
    QCoro::Task<QNetworkReply *> makeRequest(QNetworkAccessManager *client) override;
};

// A poll of server-side work: posts {"work_id": id}. A 202 answer means the work is still going on.
class BaseAsyncRequest : public PostApiRequest
{
public:
    explicit BaseAsyncRequest(QString pollWorkId) { workId = std::move(pollWorkId); }

    bool inProgress = false;

    std::optional<OrderedJsonObject> body() const override;
    void handleAsyncResponse(const QJsonValue &reply) override;
};

// A request about an account of the previous product edition: posts {"login", "password"} to a
// path directly under the origin's root.
class BaseLegacyRequest : public PostApiRequest
{
public:
    BaseLegacyRequest(QString login, QString password)
        : login(std::move(login))
        , password(std::move(password))
    { }

    QString login;
    QString password;

    QString requestUrl() const override;
    std::optional<OrderedJsonObject> body() const override;
};
