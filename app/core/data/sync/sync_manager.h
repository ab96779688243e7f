#pragma once

#include "core/data/sync/sync_dependencies.h"
#include "core/domain/sync/file_upload_event.h"
#include "core/domain/sync/sync_runner.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVSyncService;

// Whether the previous edition has an account for the e-mail and password of a registration.
struct AuthReply
{
    bool legacyUserExists = false;
};

// The one entry point of everything that involves the cloud account: a synchronisation run, the
// account operations, logout and the attachment files. Lives for the whole process; the app-wide
// state holder keeps at most one run at a time.
//
// One run: (signed in with sync on only) the server's time when it is the first run or when asked,
// the download (everything on the first run, else the changes since the last run; none on the first
// run after a registration), then the upload. The last-sync time is the server-corrected time taken
// just before the download is asked for, and it is stored only when the whole run succeeded:
// whatever other devices change while the run is under way comes with the next delta, and a failed
// run downloads again from the same point. The stored time lies `deltaOverlapSeconds` before that
// moment: the measured server time difference is off by up to a second of rounding plus the time
// the request took, and a change the server stamped in that gap would otherwise never be fetched.
// Fetching a change twice is harmless (an equal change date replaces the row with the same data).
// At the end of a run, failed or not, what it wrote locally is announced as one change.
class SyncManager : public SyncRunner
{
public:
    static constexpr qint64 deltaOverlapSeconds = 60;

    using UploadListener = std::function<void(FileUploadEvent)>;

    explicit SyncManager(SyncDependencies dependencies);
    ~SyncManager() override;

    QCoro::Task<> sync(bool requestServerTime) override;
    QCoro::Task<bool> isAuthorized() override;
    QCoro::Task<bool> isSyncEnabled();
    QCoro::Task<> setSyncEnabled(bool enabled);
    // Signs out, empties the local database and the attachment store (a failure of the latter is
    // ignored) and forgets the attachment files in transfer.
    QCoro::Task<> logout() override;

    // Fails with AlreadyAuthorizedError while signed in; with QV2AccountRequiredException when only
    // the previous edition knows the e-mail.
    QCoro::Task<> login(QString email, QString password);
    // The previous-edition answer when the registration signed the user in, else none. The next
    // run uploads only.
    QCoro::Task<std::optional<AuthReply>> registerAccount(QString email, QString password);
    // These fail with AuthorizationRequiredError while signed out.
    QCoro::Task<> checkCredentials(QString email, QString password);
    QCoro::Task<> changeEmail(QString newEmail);
    QCoro::Task<> changePassword(QString newPassword);
    QCoro::Task<> deleteAccount();
    QCoro::Task<> resetPassword(QString email);
    QCoro::Task<> importOldData(QString email, QString password);

    QCoro::Task<std::optional<QString>> getPublicFileUrl(QString storedName);
    QCoro::Task<> downloadFile(QString storedName, std::function<void(double)> progress);

    // The upload progress has one listener; events that came before it listens are handed over
    // when it starts listening.
    void listenUploadProgress(UploadListener listener);

    QVSyncService &service() { return *m_service; }

private:
    QCoro::Task<> run(bool requestServerTime);
    QCoro::Task<> requireAuthorized();
    void addUploadEvent(FileUploadEvent event);

    SyncDependencies m_deps;
    std::unique_ptr<QVSyncService> m_service;
    bool m_skipNextDownload = false;
    UploadListener m_uploadListener;
    QList<FileUploadEvent> m_pendingUploadEvents;
};
