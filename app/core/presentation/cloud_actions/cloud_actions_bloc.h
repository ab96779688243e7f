#pragma once

#include "core/presentation/cloud_actions/cloud_actions_state.h"
#include "core/presentation/widgets/cloud_transfer_source.h"

#include <QtCore/QFuture>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class FileStorage;
class SyncConfig;

// What the cloud file actions need of the synchronisation: a download with progress (fails when
// the file cannot be fetched), a public link (none when the service gives none), and the upload
// progress of the running synchronisation (stored name, fraction).
struct CloudFileTransfer
{
    std::function<QCoro::Task<>(QString originalFileName, std::function<void(double)> progress)> downloadFile;
    std::function<QCoro::Task<std::optional<QString>>(QString originalFileName)> getPublicFileUrl;
    std::function<void(std::function<void(QString fileName, double progress)>)> listenUploadProgress;
};

struct CloudActionsDownloadFile
{
    QString originalFileName;
    std::function<void()> onFinished; // runs once the file is stored
};
struct CloudActionsUploadProgressChanged
{
    QString fileName;
    double progress = 0;
};
struct CloudActionsRequestPublicFileUrl
{
    QString originalFileName;
};

// The app-wide holder of attachment files in cloud storage: downloads missing files with their
// progress, relays the upload progress of the synchronisation and makes public links, which go
// on the clipboard. Each event is handled on its own, so downloads of different files run side by
// side; a failure restores the state and then goes to the process-wide error handler.
//
// Names of downloads cut short by an earlier run ("DownloadingFileNames") are removed from the
// store at creation, and downloads wait for that clean-up. Public links are never logged.
class CloudActionsBloc : public CloudTransferSource
{
    Q_OBJECT

public:
    CloudActionsBloc(CloudFileTransfer transfer, std::shared_ptr<SyncConfig> syncConfig,
                     std::shared_ptr<FileStorage> storage, QObject *parent = nullptr);
    ~CloudActionsBloc() override;

    const CloudActionsState &state() const { return m_state; }

    void add(CloudActionsDownloadFile event);
    void add(CloudActionsUploadProgressChanged event);
    void add(CloudActionsRequestPublicFileUrl event);

    // Stops handling events and hearing upload progress.
    void close();

    // Test seam: where links go (the system clipboard by default); empty restores it.
    static void setClipboardWriter(std::function<void(const QString &)> writer);

    std::optional<double> downloadProgress(const QString &originalFileName) const override;
    std::optional<std::pair<QString, double>> uploadProgress() const override;

    // The clean-up of interrupted downloads has finished.
    QFuture<void> cleanedUp() const { return m_cleanedUp; }

Q_SIGNALS:
    void stateChanged();

private:
    void emitState(CloudActionsState next);
    QCoro::Task<> cleanUp();
    QCoro::Task<> download(CloudActionsDownloadFile event);
    QCoro::Task<> requestPublicUrl(CloudActionsRequestPublicFileUrl event);
    QCoro::Task<> storeDownloading();
    static QList<std::pair<QString, double>> without(QList<std::pair<QString, double>> list,
                                                     const QString &name);

    CloudFileTransfer m_transfer;
    std::shared_ptr<SyncConfig> m_syncConfig;
    std::shared_ptr<FileStorage> m_storage;
    CloudActionsState m_state;
    QFuture<void> m_cleanedUp;
    // The names being downloaded as stored in "DownloadingFileNames"; kept here so downloads side
    // by side never write over each other's names.
    QStringList m_downloading;
    bool m_closed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
