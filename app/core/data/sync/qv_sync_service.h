#pragma once

#include "core/data/sync/diagnostic_reporter.h"
#include "core/data/sync/qv_sync_service_auth.h"
#include "core/data/sync/qv_sync_service_files.h"
#include "core/data/sync/sent_data_handler.h"
#include "core/data/sync/server_data_handler.h"
#include "core/data/sync/server_time_service.h"
#include "core/data/sync/sync_dependencies.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class OrderedJsonObject;

// The network side of the synchronisation: the download of the server's data (full or since a
// date, waiting for server-side work when the server answers 202), the upload of local changes with
// the repairs of refused objects, one object fetched anew, the server's time, and the account and
// attachment-file parts.
class QVSyncService
{
public:
    // The resend rounds after repairable protocol errors within one upload; then the upload fails
    // with SameServerErrorException.
    static constexpr int maxSendRounds = 10;

    explicit QVSyncService(SyncDependencies dependencies);

    QCoro::Task<> requestServerTime(bool needsUpdateLocalTimestamps = false);
    // No date: everything. A server error is reported before it is raised.
    QCoro::Task<> requestServerData(std::optional<QDateTime> since);
    // Sends every unsynchronised object (after the attachment file pass) and applies the answer.
    QCoro::Task<> sendLocalData(QVSyncServiceFiles::UploadProgress progress);
    // Fetches one object and applies it as server data.
    QCoro::Task<> requestObject(QString uuid, QVObjectType kind);

    QVSyncServiceAuth &auth() { return m_auth; }
    QVSyncServiceFiles &files() { return m_files; }
    ServerDataHandler &serverDataHandler() { return m_serverData; }

private:
    struct UploadState;

    QCoro::Task<QString> authToken();
    QCoro::Task<> sendOnce(std::shared_ptr<UploadState> state, QList<QVResource> bodyResources, int round);
    QCoro::Task<> handleUploadError(std::shared_ptr<UploadState> state, QJsonObject errorBody);
    QCoro::Task<> reportAsyncTimeout(QString url, QJsonObject body);

    SyncDependencies m_deps;
    DiagnosticReporter m_reporter;
    ServerTimeService m_serverTime;
    ServerDataHandler m_serverData;
    SentDataHandler m_sentData;
    QVSyncServiceAuth m_auth;
    QVSyncServiceFiles m_files;
};
