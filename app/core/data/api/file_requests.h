#pragma once

#include "core/data/api/api_request.h"

// The file requests of the cloud API. All carry the token. The link requests and the metadata
// request fail with NetworkErrorException when refused (400, 401, 403).

// The "url" of a link reply: text, or none when absent, null or not text.
std::optional<QString> linkUrlOf(const QJsonValue &reply);

// "get_upload_url/?file_name=<shown name>": a one-off upload link.
class GetUploadUrlRequest : public GetApiRequest
{
public:
    explicit GetUploadUrlRequest(QString fileName);
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_fileName;
};

// "get_download_url/?file_name=<stored name>": a one-off download link.
class GetDownloadUrlRequest : public GetApiRequest
{
public:
    explicit GetDownloadUrlRequest(QString storedName);
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_storedName;
};

// "get_public_url/?file_name=<stored name>": a shareable link.
class GetPublicUrlRequest : public GetApiRequest
{
public:
    explicit GetPublicUrlRequest(QString storedName);
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_storedName;
};

// "save_metadata/": the attachment's wire record.
class SaveMetadataRequest : public PostApiRequest
{
public:
    explicit SaveMetadataRequest(OrderedJsonObject resourceRecord);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    OrderedJsonObject m_record;
};

// "delete_file/": {"file_key": stored name}.
class DeleteFileRequest : public PostApiRequest
{
public:
    explicit DeleteFileRequest(QString storedName);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;

private:
    QString m_storedName;
};
