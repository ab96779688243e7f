#pragma once

#include "features/auth/account_service.h"
#include "features/auth/auth_dependencies.h"
#include "internal/service_locator.h"

#include <memory>

class QvSecureStorage;
class SyncConfig;
class SyncManager;

// The account operations over the synchronisation engine: the engine's refusals become the
// failures the account screens tell apart. Before a login or registration sends anything, the
// credential store is asked once, so that a system without one refuses up front (nothing sent,
// nothing stored) instead of leaving a new account on the server that cannot be signed in to here.
class SyncManagerAccountService : public AccountService
{
public:
    SyncManagerAccountService(std::shared_ptr<SyncManager> manager, std::shared_ptr<SyncConfig> config,
                              std::shared_ptr<QvSecureStorage> secureStorage);

    QCoro::Task<> login(QString email, QString password) override;
    QCoro::Task<std::optional<bool>> registerAccount(QString email, QString password) override;
    QCoro::Task<> resetPassword(QString email) override;
    QCoro::Task<std::optional<QString>> userLogin() override;
    QCoro::Task<> checkCredentials(QString email, QString password) override;
    QCoro::Task<> changeEmail(QString newEmail) override;
    QCoro::Task<> changePassword(QString newPassword) override;
    QCoro::Task<> deleteAccount() override;
    QCoro::Task<> importOldData(QString email, QString password) override;

private:
    QCoro::Task<> requireCredentialStore();

    std::shared_ptr<SyncManager> m_manager;
    std::shared_ptr<SyncConfig> m_config;
    std::shared_ptr<QvSecureStorage> m_secureStorage;
};

namespace AuthWiring {
// The account screens' services from the program's services in `locator` and the running
// application.
AuthDependencies services(ServiceLocator &locator = ServiceLocator::instance());
} // namespace AuthWiring
