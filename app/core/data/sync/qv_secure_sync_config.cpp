#include "core/data/sync/qv_secure_sync_config.h"

#include "core/data/settings/qv_secure_storage.h"
#include "core/data/settings/secure_storage_exceptions.h"

#include <QtCore/QLoggingCategory>

#include <atomic>

Q_LOGGING_CATEGORY(lcSecureSyncConfig, "qv.sync.config")

QVSecureSyncConfig::QVSecureSyncConfig(std::shared_ptr<ConfigTable> configTable,
                                       std::shared_ptr<QvSecureStorage> secureStorage)
    : QVUnsecureSyncConfig(std::move(configTable))
    , m_secureStorage(std::move(secureStorage))
{ }

QVSecureSyncConfig::QVSecureSyncConfig(std::shared_ptr<DataSource> dataSource,
                                       std::shared_ptr<QvSecureStorage> secureStorage)
    : QVUnsecureSyncConfig(std::move(dataSource))
    , m_secureStorage(std::move(secureStorage))
{ }

QCoro::Task<std::optional<QString>> QVSecureSyncConfig::authToken()
{
    // A system without a credential store (a bare desktop, a headless session) cannot hold a
    // login: that is the signed-out state, not a failure to report on every start.
    static std::atomic_bool unavailableLogged = false;
    try {
        co_return co_await m_secureStorage->read(QvSecureStorage::authTokenKey);
    } catch (const SecureStorageUnavailableException &error) {
        if (!unavailableLogged.exchange(true))
            qCInfo(lcSecureSyncConfig) << "No credential store; signed out:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<> QVSecureSyncConfig::setAuthToken(std::optional<QString> token)
{
    co_await m_secureStorage->write(QvSecureStorage::authTokenKey, std::move(token));
}
