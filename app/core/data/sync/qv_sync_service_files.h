#pragma once

#include "core/data/sync/sync_dependencies.h"
#include "core/domain/model/qv_resource.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

// The attachment files of the synchronisation: the file pass of an upload (the files go up through
// one-off links, their metadata is stored, and the attachments that travel in the upload body are
// picked), the download of one file and the public link of one file.
class QVSyncServiceFiles
{
public:
    // Stored file name, fraction sent.
    using UploadProgress = std::function<void(QString, double)>;
    using DownloadProgress = std::function<void(double)>;

    explicit QVSyncServiceFiles(SyncDependencies dependencies);

    // One pass over the unsynchronised attachments. Yields whether some waited for their
    // attachment folder to be synchronised first, and the attachments for the upload body. A
    // failure with one attachment is reported as an internal error and the pass goes on.
    QCoro::Task<std::pair<bool, QList<QVResource>>> handleResourcesSync(UploadProgress progress);

    // Stores the file under its stored name. Fails with FileDownloadException when the service
    // hands out no link or the link does not answer 200, with the request's and the store's
    // failures otherwise (a partial file is removed); nothing is stored then.
    QCoro::Task<> downloadFile(QString storedName, DownloadProgress progress);

    // The shareable link of the file, or none.
    QCoro::Task<std::optional<QString>> getPublicFileUrl(QString storedName);

private:
    FileStorage &storage() const;
    QCoro::Task<QString> authToken();
    QCoro::Task<> syncOne(QVResource resource, QStringList uploadedNames, UploadProgress progress,
                          std::shared_ptr<QList<QVResource>> body);
    QCoro::Task<> upload(QVResource resource, UploadProgress progress);
    QCoro::Task<> storeMetadata(QVResource resource, QString previousName);

    SyncDependencies m_deps;
};
