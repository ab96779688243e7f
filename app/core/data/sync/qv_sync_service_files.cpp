/*
 * Carries attachment files between the local storage and the links the server hands out. Before an
 * upload of local changes, handleResourcesSync walks the unsynchronised attachments and sorts
 * them: some are returned for the request body, some wait for their folder, and the rest have
 * their file uploaded. An uploaded file takes the name found in its link, and the attachment row
 * is saved and then sent by storeMetadata. Downloads stream the reply into storage chunk by chunk.
 * Each operation first asks for a link with the user's token; the transfer itself carries no
 * token.
 */
#include "core/data/sync/qv_sync_service_files.h"

#include "core/common/service_origins.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/api/file_requests.h"
#include "core/data/api/http_client.h"
#include "core/data/api/wire_mappers.h"
#include "core/data/datasource/data_source.h"
#include "core/data/sync/null_auth_token_error.h"
#include "core/data/sync/sync_exceptions.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/file_storage/file_storage_exceptions.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/util/data_change_notifier.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcoronetworkreply.h>

#include <coroutine>

namespace {

// Resumes when the reply has data to read or has finished.
class ReadyOrFinished
{
public:
    // Does not own the reply, which has to outlive the wait.
    explicit ReadyOrFinished(QNetworkReply *reply)
        : m_reply(reply)
    { }

    // Without this test a reply that has already finished would be waited on for a signal that
    // never comes again.
    bool await_ready() const { return m_reply->isFinished() || m_reply->bytesAvailable() > 0; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Shared because the lambda needs both connections but is created before either exists,
        // and each connection keeps its own copy of the lambda.
        auto connections = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
        // Both connections are cut before the coroutine continues. Otherwise readyRead followed by
        // finished would resume the same handle twice, which is undefined behaviour.
        auto resume = [handle, connections] {
            QObject::disconnect(connections->first);
            QObject::disconnect(connections->second);
            handle.resume();
        };
        connections->first = QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, resume);
        connections->second = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
    }
    void await_resume() const { }

private:
    QNetworkReply *m_reply;
};

ConnectionFailedException transferFailure(const QNetworkReply *reply)
{
    // Qt ends a transfer that exceeds its time limit with OperationCanceledError, so that code
    // counts as a timeout too. A deliberate abort looks the same here.
    const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
        reply->error() == QNetworkReply::TimeoutError;
    return ConnectionFailedException(int(reply->error()), reply->errorString(), timedOut);
}

bool failedWithoutStatus(const QNetworkReply *reply)
{
    // Qt also sets an error for HTTP answers such as 404, but those have a status, which the
    // callers check themselves. This is true only when no answer came, for instance on a refused
    // connection.
    return reply->error() != QNetworkReply::NoError &&
        !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

FileStorage::ByteStream replyChunks(QNetworkReply *reply)
{
    while (true) {
        // Buffered data is taken before the finished test: a reply that finishes with 3 KB unread
        // still yields them before the loop ends.
        if (reply->bytesAvailable() > 0) {
            co_yield reply->readAll();
            continue;
        }
        if (reply->isFinished())
            break;
        co_await ReadyOrFinished(reply);
    }
    // Raised after the last chunk, so a connection that breaks midway reaches the consumer as a
    // failure and not as a shorter file.
    if (reply->error() != QNetworkReply::NoError)
        throw transferFailure(reply);
}

QString withOriginalFileName(const QString &metaData, const QString &name)
{
    // Other keys are kept. Text that is not a JSON object parses to an empty one, so the result
    // then holds the file name alone.
    QJsonObject object = QJsonDocument::fromJson(metaData.toUtf8()).object();
    object.insert(QStringLiteral("originalFileName"), name);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QCoro::Task<> storeLink(std::shared_ptr<std::optional<QString>> link, QJsonValue reply)
{
    *link = linkUrlOf(reply);
    co_return;
}

// The transfer request for a link from the server. Only links the application may use for its
// services are followed; the message names the scheme, never the link (it may carry a signature).
QNetworkRequest transferRequest(const QString &link)
{
    if (!ServiceOrigins::usableOrigin(link))
        throw UnsafeFileLinkException(
            QStringLiteral("A file link with the scheme \"%1\" was refused").arg(QUrl(link).scheme()));
    QNetworkRequest request { QUrl(link) };
    // The test above sees only the first address; this policy keeps a redirect from leading to
    // another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// Deletes the reply at once instead of through the event loop. Declared after the client and the
// file, it goes before both, so it never outlives what it uses.
struct FileReplyDeleter
{
    void operator()(QNetworkReply *reply) const { delete reply; }
};

} // namespace

QVSyncServiceFiles::QVSyncServiceFiles(SyncDependencies dependencies)
    : m_deps(std::move(dependencies))
{ }

FileStorage &QVSyncServiceFiles::storage() const
{
    return *m_deps.fileStorage;
}

QCoro::Task<QString> QVSyncServiceFiles::authToken()
{
    const std::optional<QString> token = co_await m_deps.syncConfig->authToken();
    if (!token)
        throw NullAuthTokenError();
    co_return *token;
}

QCoro::Task<std::pair<bool, QList<QVResource>>>
QVSyncServiceFiles::handleResourcesSync(UploadProgress progress)
{
    const QList<QVResource> resources = co_await m_deps.dataSource->getObjectsToSync<QVResource>();
    const QStringList uploadedNames = co_await m_deps.syncConfig->uploadedFileNames();
    auto body = std::make_shared<QList<QVResource>>();
    bool deferred = false;
    for (const QVResource &resource : resources) {
        if (resource.fileFolderUuid) {
            const std::optional<QVFileFolder> folder =
                co_await m_deps.dataSource->getObject<QVFileFolder>(*resource.fileFolderUuid);
            // A folder that is missing or not yet synchronised holds the attachment back. The
            // caller learns of it through the flag and runs another pass after sending the
            // folders.
            if (!folder || !folder->isSynced) {
                deferred = true;
                continue;
            }
        }
        // Stays null unless syncOne throws. A standard exception from one attachment is reported
        // and the loop goes on, so it does not block the others.
        QString failure;
        try {
            co_await syncOne(resource, uploadedNames, progress, body);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!failure.isNull() && m_deps.reportInternalError)
            m_deps.reportInternalError(failure, QString());
    }
    co_return std::make_pair(deferred, *body);
}

QCoro::Task<> QVSyncServiceFiles::syncOne(QVResource resource, QStringList uploadedNames,
                                          UploadProgress progress, std::shared_ptr<QList<QVResource>> body)
{
    const QString storedName = QVFileResource(resource).originalFileName();
    if (resource.state == QVObjectState::deleted) {
        // Added before the file request, so the deletion still reaches the server in the body when
        // removing the file fails.
        body->append(resource);
        DeleteFileRequest request(storedName);
        request.token = co_await authToken();
        co_await request.exec(m_deps.appInfo);
        co_return;
    }
    const bool needsUpload = !storedName.contains(QLatin1Char('@')) &&
        resource.state == QVObjectState::active && !uploadedNames.contains(storedName);
    if (!needsUpload) {
        body->append(resource);
        co_return;
    }
    // Not added to the body: its row is sent separately by storeMetadata once the file has its new
    // name.
    co_await upload(resource, progress);
}

QCoro::Task<> QVSyncServiceFiles::upload(QVResource resource, UploadProgress progress)
{
    const QVFileResource file(resource);
    const QString storedName = file.originalFileName();

    auto link = std::make_shared<std::optional<QString>>();
    GetUploadUrlRequest linkRequest(file.fileName());
    linkRequest.token = co_await authToken();
    linkRequest.resultHandler = [link](QJsonValue reply) { return storeLink(link, std::move(reply)); };
    co_await linkRequest.exec(m_deps.appInfo);
    // Without a link nothing local has changed, so the attachment stays unsynchronised and comes
    // up again in the next pass.
    if (!*link)
        co_return;

    QNetworkRequest request = transferRequest(**link);
    const qint64 size = co_await storage().getFileLength(storedName);
    // The reply reads from this file while it sends, so the file must stay open until the reply is
    // gone.
    QFile content(co_await storage().getFilePath(storedName));
    if (!content.open(QIODevice::ReadOnly))
        throw StoredFileNotFoundException(content.errorString());

    const std::unique_ptr<QNetworkAccessManager> client = getHttpClient();
    request.setHeader(QNetworkRequest::ContentLengthHeader, size);
    std::unique_ptr<QNetworkReply, FileReplyDeleter> reply(client->put(request, &content));
    // The share is taken from the local size, not from the total Qt reports: 512 bytes sent of a
    // 2048-byte file gives 0.25.
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(),
                     [progress, storedName, size](qint64 sent, qint64 total) {
                         // The client closes with a (0, 0) report, which says nothing.
                         if (progress && (sent > 0 || total > 0))
                             progress(storedName, size > 0 ? double(sent) / double(size) : 1.0);
                     });
    co_await reply.get();
    if (failedWithoutStatus(reply.get()))
        throw transferFailure(reply.get());
    // Any other status ends the upload quietly with the row and the stored file unchanged.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return;

    // The last path segment is cut out while still encoded, so an encoded slash cannot split it,
    // and decoded afterwards: /up/12%40a%20b.png gives "12@a b.png".
    const QString newName = QUrl::fromPercentEncoding(
        QUrl(**link).path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1).toUtf8());
    // A name the store refuses (one leading out of its folder) or a failed rename ends the upload
    // here: the attachment keeps naming the file it has, and the next run asks for a new link.
    co_await storage().rename(newName, storedName);
    // Recorded before the row is sent: if a later step fails once the row carries the new name,
    // syncOne finds that name here and puts the row into the body instead of uploading the file
    // again.
    QStringList uploaded = co_await m_deps.syncConfig->uploadedFileNames();
    uploaded.append(newName);
    co_await m_deps.syncConfig->setUploadedFileNames(uploaded);

    // The attachment may have been renamed or deleted while its file travelled: only the stored
    // name comes from the upload, everything else from the row as it is now.
    std::optional<QVResource> current = co_await m_deps.dataSource->getObject<QVResource>(resource.uuid);
    if (!current)
        co_return;
    current->metaData = withOriginalFileName(current->metaData, newName);
    // Keeps the row among the objects to send in case storeMetadata fails.
    current->isSynced = false;
    co_await m_deps.dataSource->saveObject(*current);
    // A deleted one goes out with the next pass, which removes the new file again.
    if (current->state == QVObjectState::deleted)
        co_return;
    co_await storeMetadata(*current, storedName);
}

QCoro::Task<> QVSyncServiceFiles::storeMetadata(QVResource resource, QString previousName)
{
    SaveMetadataRequest request(wire_mappers::toJson(resource));
    request.token = co_await authToken();
    co_await request.exec(m_deps.appInfo);

    // Marked only while the row is still what was sent; an edit meanwhile goes out next time.
    const std::optional<QVResource> stored = co_await m_deps.dataSource->getObject<QVResource>(resource.uuid);
    // If the user renames the attachment while the request is under way, changedDate or metaData
    // no longer match, the flag stays off and the newer version is sent later.
    if (stored && stored->changedDate == resource.changedDate && stored->state == resource.state &&
        stored->metaData == resource.metaData)
        co_await m_deps.dataSource->setSyncFlag(true, QVObjectType::resource, { resource.uuid });
    QStringList uploaded = co_await m_deps.syncConfig->uploadedFileNames();
    uploaded.removeAll(previousName);
    co_await m_deps.syncConfig->setUploadedFileNames(uploaded);
    // Sent even when the flag was not set, since the stored file name has changed either way.
    m_deps.changes->notify(DataChange(QVObjectType::resource, resource.uuid));
}

QCoro::Task<> QVSyncServiceFiles::downloadFile(QString storedName, DownloadProgress progress)
{
    auto link = std::make_shared<std::optional<QString>>();
    GetDownloadUrlRequest linkRequest(storedName);
    linkRequest.token = co_await authToken();
    linkRequest.resultHandler = [link](QJsonValue reply) { return storeLink(link, std::move(reply)); };
    co_await linkRequest.exec(m_deps.appInfo);
    // Unlike an upload, a download has no later pass to fall back on, so a missing link is an
    // error.
    if (!*link)
        throw FileDownloadException(QStringLiteral("No download link for the file"));

    const std::unique_ptr<QNetworkAccessManager> client = getHttpClient();
    std::unique_ptr<QNetworkReply, FileReplyDeleter> reply(client->get(transferRequest(**link)));
    // Waits only for the first data or the end, which is enough to know the status. A refusal is
    // thus noticed before its body could be written to storage as the file.
    co_await ReadyOrFinished(reply.get());
    if (failedWithoutStatus(reply.get()))
        throw transferFailure(reply.get());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        throw FileDownloadException(QStringLiteral("The file link answered %1").arg(status));

    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Zero stands for an unknown length; the file is still stored, but no progress is reported.
    const qint64 total = length.isValid() ? length.toLongLong() : 0;
    // The running sum of chunk sizes, shared with the callback: 300 bytes of 1200 received gives
    // 0.25.
    auto received = std::make_shared<qint64>(0);
    co_await storage().saveToStorageAsync(
        storedName,
        [progress, total, received](qint64 chunk) {
            *received += chunk;
            if (total > 0 && progress)
                progress(double(*received) / double(total));
        },
        replyChunks(reply.get()));
}

QCoro::Task<std::optional<QString>> QVSyncServiceFiles::getPublicFileUrl(QString storedName)
{
    // Stays empty when the reply yields no link, and the caller gets that as an empty optional
    // instead of an exception.
    auto link = std::make_shared<std::optional<QString>>();
    GetPublicUrlRequest request(storedName);
    request.token = co_await authToken();
    request.resultHandler = [link](QJsonValue reply) { return storeLink(link, std::move(reply)); };
    co_await request.exec(m_deps.appInfo);
    co_return *link;
}
