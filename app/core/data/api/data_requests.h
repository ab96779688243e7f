#pragma once

#include "core/data/api/api_request.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>

// The data requests of the cloud API. All carry the token. A refused download, refetch or time
// request (400, 401, 403) fails with NetworkErrorException (InvalidTokenException when the body
// says so); the upload and its poll hand protocol errors to their handlers instead.

// GET the base path itself: the full data, or 202 with a work id.
class GetDataRequest : public GetApiRequest
{
public:
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;
};

// "delta/": the changes since the last sync, or 202 with a work id.
class GetDeltaRequest : public PostApiRequest
{
public:
    explicit GetDeltaRequest(QDateTime lastSynced);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QDateTime m_lastSynced;
};

// The poll of download work: "async_receive_status/".
class AsyncGetRequest : public BaseAsyncRequest
{
public:
    using BaseAsyncRequest::BaseAsyncRequest;
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;
};

// The error handler of an upload: takes the error body of a protocol error.
using UploadErrorHandler = std::function<QCoro::Task<>(QJsonObject)>;

// POST the base path itself: the upload of local changes. The body is encoded off the UI thread;
// an upload object without keys sends nothing at all. A protocol error is an ordinary outcome:
// after the base check the result handler and then the error handler get the error body.
class SendDataRequest : public PostApiRequest
{
public:
    explicit SendDataRequest(OrderedJsonObject upload);
    UploadErrorHandler errorHandler;

    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;
    QCoro::Task<std::optional<QByteArray>> bodyData() override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

protected:
    bool hasNothingToSend() const override;

private:
    OrderedJsonObject m_upload;
};

// The poll of upload work: "async_send_status/", with the upload's handlers.
class AsyncSendRequest : public BaseAsyncRequest
{
public:
    using BaseAsyncRequest::BaseAsyncRequest;
    UploadErrorHandler errorHandler;

    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;
};

// "get_<kind>/<uuid>/": one record of a kind ("folder", "context", "project", "task", "event",
// "timing", "checklist").
class GetObjectRequest : public GetApiRequest
{
public:
    GetObjectRequest(QString kindName, QString uuid);
    GetObjectRequest(QVObjectType kind, QString uuid);
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_kindName;
    QString m_uuid;
};

// "get_server_time/": {"server_time": ISO text}.
class GetTimeRequest : public GetApiRequest
{
public:
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;
};
