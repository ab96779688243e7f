#pragma once

#include "core/data/sync/qv_unsecure_sync_config.h"

class QvSecureStorage;

// The production sync configuration: the token lives in the secure credential store under
// "AuthToken"; every other value stays in the configuration table.
class QVSecureSyncConfig : public QVUnsecureSyncConfig
{
public:
    QVSecureSyncConfig(std::shared_ptr<ConfigTable> configTable,
                       std::shared_ptr<QvSecureStorage> secureStorage);
    QVSecureSyncConfig(std::shared_ptr<DataSource> dataSource,
                       std::shared_ptr<QvSecureStorage> secureStorage);

    QCoro::Task<std::optional<QString>> authToken() override;
    QCoro::Task<> setAuthToken(std::optional<QString> token) override;

private:
    std::shared_ptr<QvSecureStorage> m_secureStorage;
};
