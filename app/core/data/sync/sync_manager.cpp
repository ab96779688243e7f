/*
 * Ties the account, data and file operations of the synchronisation to one service object and one
 * configuration. `sync` wraps `run`: it lets the run finish or fail, collects what was written
 * locally, announces it and only then passes a failure on. The account operations go to the
 * service's auth part, and those that need an account first go through `requireAuthorized`.
 * Registration and the next run share `m_skipNextDownload`, which login and logout clear. Upload
 * progress flows from the run through `addUploadEvent` to the listener, or waits in a list until
 * there is one.
 */
#include "core/data/sync/sync_manager.h"

#include "core/common/qv_exception.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/datasource/data_source.h"
#include "core/data/sync/qv_sync_service.h"
#include "core/data/sync/sync_exceptions.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/util/data_change_notifier.h"

#include <exception>

// The service is built from `m_deps`, not from the parameter, which has been moved from by then.
// This relies on `m_deps` being declared before `m_service`.
SyncManager::SyncManager(SyncDependencies dependencies)
    : m_deps(std::move(dependencies))
    , m_service(std::make_unique<QVSyncService>(m_deps))
{ }

// Defined here because the header only forward-declares the service, and the owning pointer needs
// the complete type to delete it.
SyncManager::~SyncManager() = default;

QCoro::Task<bool> SyncManager::isAuthorized()
{
    // Without a stored login the credential store is not asked at all: on a system without one,
    // every start would otherwise trip over it.
    const std::optional<QString> login = co_await m_deps.syncConfig->userLogin();
    if (!login)
        co_return false;
    // A login without a token still counts as signed out.
    const std::optional<QString> token = co_await m_deps.syncConfig->authToken();
    co_return token.has_value();
}

QCoro::Task<bool> SyncManager::isSyncEnabled()
{
    co_return co_await m_deps.syncConfig->isSyncEnabled();
}

QCoro::Task<> SyncManager::setSyncEnabled(bool enabled)
{
    co_await m_deps.syncConfig->setSyncEnabled(enabled);
}

QCoro::Task<> SyncManager::sync(bool requestServerTime)
{
    // A failed run keeps what its committed replies wrote, so that is announced too.
    std::exception_ptr failure;
    try {
        co_await run(requestServerTime);
    } catch (...) {
        // Kept rather than rethrown at once, so the announcement below happens on both paths.
        failure = std::current_exception();
    }
    DataChange applied = m_service->serverDataHandler().takeApplied();
    applied.setFromSync(true);
    m_deps.changes->notify(applied);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SyncManager::run(bool requestServerTime)
{
    // A file opened for reading only could store neither what arrives nor what was sent.
    if (m_deps.dataSource->isReadOnly())
        co_return;
    if (!co_await isAuthorized() || !co_await isSyncEnabled())
        co_return;
    // Taken and cleared before anything is requested, so the skip serves one run only. If that run
    // fails, no last-sync time is stored and the next run downloads everything.
    const bool skipDownload = m_skipNextDownload;
    m_skipNextDownload = false;

    const std::optional<QDateTime> lastSync = co_await m_deps.syncConfig->lastSyncDate();
    const bool firstRun = !lastSync.has_value();
    if (firstRun || requestServerTime)
        co_await m_service->requestServerTime(firstRun);

    // Read before the download starts, so changes made during the run fall after the mark. A
    // corrected time of 12:00:00 is stored as 11:59:00.
    const QDateTime runStart = (co_await ServerClock(m_deps.syncConfig).now()).addSecs(-deltaOverlapSeconds);
    if (!skipDownload)
        co_await m_service->requestServerData(firstRun ? std::nullopt : lastSync);
    co_await m_service->sendLocalData([this](QString fileName, double progress) {
        addUploadEvent(FileUploadEvent { fileName, progress });
    });
    // Any exception above leaves this line unreached and the old mark in place.
    co_await m_deps.syncConfig->setLastSyncDate(runStart);
}

QCoro::Task<> SyncManager::logout()
{
    const std::shared_ptr<SyncConfig> config = m_deps.syncConfig;
    // The login goes first because `isAuthorized` answers false without it: a logout that fails in
    // a later step already counts as signed out.
    co_await config->setUserLogin(std::nullopt);
    co_await config->setAuthToken(std::nullopt);
    co_await config->setLastSyncDate(std::nullopt);
    co_await config->setServerTimeDiff(std::nullopt);
    co_await config->setSyncEnabled(false);
    m_skipNextDownload = false;
    // The file lists belong to the account that is leaving.
    co_await config->setUploadedFileNames({});
    co_await config->setDownloadingFileNames({});
    co_await m_deps.dataSource->clearData();
    try {
        // Runs after the database is emptied, so a failure here cannot leave rows behind that name
        // deleted files.
        co_await m_deps.fileStorage->removeAll();
    } catch (const std::exception &) {
        // The database no longer names these files; what is left is only disk space.
    }
}

QCoro::Task<> SyncManager::requireAuthorized()
{
    if (!co_await isAuthorized())
        throw AuthorizationRequiredError();
}

QCoro::Task<> SyncManager::login(QString email, QString password)
{
    if (co_await isAuthorized())
        throw AlreadyAuthorizedError();
    // A skip left by a registration belongs to the account that was signed in then.
    m_skipNextDownload = false;
    // `co_await` is not allowed inside a catch handler, so the flag carries the outcome out to
    // where the second lookup can be awaited.
    bool unknownEmail = false;
    try {
        co_await m_service->auth().login(email, password);
    } catch (const IncorrectEmailException &) {
        unknownEmail = true;
    }
    if (!unknownEmail)
        co_return;
    // Asked only once the current service has rejected the e-mail; other login failures leave
    // through the exception above.
    if (co_await m_service->auth().isLegacyUserExists(email, password))
        throw QV2AccountRequiredException();
    throw IncorrectEmailException();
}

QCoro::Task<std::optional<AuthReply>> SyncManager::registerAccount(QString email, QString password)
{
    if (co_await isAuthorized())
        throw AlreadyAuthorizedError();
    co_await m_service->auth().registerAccount(email, password);
    // The registration can return without having signed the user in. Then neither the skip nor the
    // previous-edition lookup applies.
    if (!co_await isAuthorized())
        co_return std::nullopt;
    // Set before the lookup below, so an exception there does not lose the skip.
    m_skipNextDownload = true;
    co_return AuthReply { co_await m_service->auth().isLegacyUserExists(email, password) };
}

QCoro::Task<> SyncManager::checkCredentials(QString email, QString password)
{
    co_await requireAuthorized();
    co_await m_service->auth().verifyPassword(email, password);
}

QCoro::Task<> SyncManager::changeEmail(QString newEmail)
{
    co_await requireAuthorized();
    co_await m_service->auth().changeEmail(newEmail);
}

QCoro::Task<> SyncManager::changePassword(QString newPassword)
{
    co_await requireAuthorized();
    co_await m_service->auth().changePassword(newPassword);
}

QCoro::Task<> SyncManager::deleteAccount()
{
    co_await requireAuthorized();
    co_await m_service->auth().deleteAccount();
}

QCoro::Task<> SyncManager::resetPassword(QString email)
{
    // Needs no signed-in account, unlike the password change.
    co_await m_service->auth().resetPassword(email);
}

QCoro::Task<> SyncManager::importOldData(QString email, QString password)
{
    co_await m_service->auth().importOldData(email, password);
}

QCoro::Task<std::optional<QString>> SyncManager::getPublicFileUrl(QString storedName)
{
    co_return co_await m_service->files().getPublicFileUrl(storedName);
}

QCoro::Task<> SyncManager::downloadFile(QString storedName, std::function<void(double)> progress)
{
    co_await m_service->files().downloadFile(storedName, std::move(progress));
}

void SyncManager::listenUploadProgress(UploadListener listener)
{
    m_uploadListener = std::move(listener);
    // The waiting events are taken out before the first call, so each is handed over once even if
    // the listener calls back into this object.
    const QList<FileUploadEvent> pending = std::exchange(m_pendingUploadEvents, {});
    if (m_uploadListener) {
        for (const FileUploadEvent &event : pending)
            m_uploadListener(event);
    }
}

void SyncManager::addUploadEvent(FileUploadEvent event)
{
    if (m_uploadListener)
        m_uploadListener(event);
    else
        m_pendingUploadEvents.append(event);
}
