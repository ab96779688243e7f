/*
 * Reads, stores and removes texts in the system credential store, running one QtKeychain job per
 * call. A call builds its job, starts it and suspends until the job reports that it has finished.
 * The job's error code then becomes a value, an empty answer or an exception, so nothing is kept
 * between calls.
 */
#include "core/data/settings/keychain_secure_storage.h"

#include "core/data/settings/secure_storage_exceptions.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// The waiting coroutine can resume from inside the job's finished signal, so the job is destroyed
// later by the event loop, not in the middle of its own emission.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename JobType> std::unique_ptr<JobType, DeleteLater> makeJob(const QString &key)
{
    std::unique_ptr<JobType, DeleteLater> job(new JobType(KeychainSecureStorage::serviceName));
    // The job would otherwise delete itself after finishing, while the unique_ptr still owns it
    // and the caller still has to read its error and text.
    job->setAutoDelete(false);
    // The plain-file fallback stays off: without a keyring the call fails instead.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void throwFor(const QKeychain::Job &job, const QString &operation)
{
    const QString message = QStringLiteral("Cannot %1 \"%2\" in the system credential store: %3")
                                .arg(operation, job.key(), job.errorString());
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        throw SecureStorageUnavailableException(
            message + QStringLiteral(" (no credential store is available on this system)"));
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        throw SecureStorageAccessDeniedException(message);
    case QKeychain::OtherError:
        // On Linux this is what a missing or locked keyring service gives.
        throw SecureStorageException(message +
                                     QStringLiteral(" (is a keyring service running and unlocked?)"));
    case QKeychain::NoError:
    // Both callers treat a missing entry as a normal outcome before they get here; a failed
    // deletion gets the plain message below.
    case QKeychain::EntryNotFound:
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    throw SecureStorageException(message);
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throwFor(*job, QStringLiteral("read"));
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStorage::write(QString key, std::optional<QString> value)
{
    if (!value) {
        auto job = makeJob<QKeychain::DeletePasswordJob>(key);
        co_await run(job.get());
        // Removing an absent entry already leaves the wanted state, so it counts as success.
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            throwFor(*job, QStringLiteral("remove"));
        co_return;
    }
    auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(*value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throwFor(*job, QStringLiteral("write"));
}
