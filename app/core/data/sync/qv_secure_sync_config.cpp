#include "core/data/sync/qv_secure_sync_config.h"

#include "core/data/sync/token_store.h"

QVSecureSyncConfig::QVSecureSyncConfig(std::shared_ptr<ConfigTable> configTable,
                                       std::shared_ptr<TokenStore> secureStorage)
    : QVUnsecureSyncConfig(std::move(configTable))
    , m_secureStorage(std::move(secureStorage))
{ }

QCoro::Task<std::optional<QString>> QVSecureSyncConfig::authToken()
{
    co_return co_await m_secureStorage->read(QStringLiteral("AuthToken"));
}

QCoro::Task<> QVSecureSyncConfig::setAuthToken(std::optional<QString> token)
{
    co_await m_secureStorage->write(QStringLiteral("AuthToken"), std::move(token));
}
