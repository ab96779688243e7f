/*
 * Gives the file requests their paths and bodies and reads the link out of a reply. The three link
 * requests carry the file name in the query of a GET, whereas saving metadata and deleting a file
 * post JSON. A refusal is raised as an exception, except that the delete request keeps the hook
 * inherited from `ApiRequest`.
 */
#include "core/data/api/file_requests.h"

#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

namespace {

// The name is encoded because characters such as "&" or "#" would end the parameter early:
// "a&b.txt" becomes "?file_name=a%26b.txt".
QString fileNameQuery(const QString &name)
{
    return QStringLiteral("?file_name=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace

std::optional<QString> linkUrlOf(const QJsonValue &reply)
{
    // A reply that is not an object converts to an empty one, and a missing key gives an undefined
    // value, so both end in the test below. An empty text still counts as a link.
    const QJsonValue url = reply.toObject().value(QLatin1String("url"));
    if (!url.isString())
        return std::nullopt;
    return url.toString();
}

// ---- GetUploadUrlRequest

GetUploadUrlRequest::GetUploadUrlRequest(QString fileName)
    : m_fileName(std::move(fileName))
{ }

QString GetUploadUrlRequest::endpoint() const
{
    return QStringLiteral("get_upload_url/") + fileNameQuery(m_fileName);
}

QCoro::Task<> GetUploadUrlRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    // Needed to make this a coroutine; the refusal then reaches whoever awaits the task.
    co_return;
}

// ---- GetDownloadUrlRequest

GetDownloadUrlRequest::GetDownloadUrlRequest(QString storedName)
    : m_storedName(std::move(storedName))
{ }

QString GetDownloadUrlRequest::endpoint() const
{
    return QStringLiteral("get_download_url/") + fileNameQuery(m_storedName);
}

QCoro::Task<> GetDownloadUrlRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    co_return;
}

// ---- GetPublicUrlRequest

GetPublicUrlRequest::GetPublicUrlRequest(QString storedName)
    : m_storedName(std::move(storedName))
{ }

QString GetPublicUrlRequest::endpoint() const
{
    return QStringLiteral("get_public_url/") + fileNameQuery(m_storedName);
}

QCoro::Task<> GetPublicUrlRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    co_return;
}

// ---- SaveMetadataRequest

SaveMetadataRequest::SaveMetadataRequest(OrderedJsonObject resourceRecord)
    : m_record(std::move(resourceRecord))
{ }

QString SaveMetadataRequest::endpoint() const
{
    return QStringLiteral("save_metadata/");
}

std::optional<OrderedJsonObject> SaveMetadataRequest::body() const
{
    return m_record;
}

QCoro::Task<> SaveMetadataRequest::handleProtocolError(int statusCode)
{
    refuseProtocolError(statusCode);
    co_return;
}

// ---- DeleteFileRequest

DeleteFileRequest::DeleteFileRequest(QString storedName)
    : m_storedName(std::move(storedName))
{ }

QString DeleteFileRequest::endpoint() const
{
    return QStringLiteral("delete_file/");
}

std::optional<OrderedJsonObject> DeleteFileRequest::body() const
{
    OrderedJsonObject object;
    // The name goes in as it is: the JSON writer escapes it, so percent-encoding here would change
    // the key.
    object.insert(QStringLiteral("file_key"), m_storedName);
    return object;
}
