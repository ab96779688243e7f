#include "core/data/sync/qv_secure_sync_config.h"

#include "core/data/settings/qv_secure_storage.h"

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
    co_return co_await m_secureStorage->read(QvSecureStorage::authTokenKey);
}

QCoro::Task<> QVSecureSyncConfig::setAuthToken(std::optional<QString> token)
{
    co_await m_secureStorage->write(QvSecureStorage::authTokenKey, std::move(token));
}
