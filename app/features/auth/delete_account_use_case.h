#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AccountService;
class LogoutUseCase;

enum class DeleteAccountErrorType { none, incorrectPassword, networkError };

// Deletes the account on the service and, only once that succeeded, runs the logout steps of the
// application (the local account, data and files go). A refused deletion clears nothing. Never
// throws: an error it does not know becomes `networkError` and goes to the uncaught-error handler
// on the next turn.
class DeleteAccountUseCase
{
public:
    DeleteAccountUseCase(std::shared_ptr<AccountService> service, std::shared_ptr<LogoutUseCase> logout);

    QCoro::Task<DeleteAccountErrorType> call();

private:
    std::shared_ptr<AccountService> m_service;
    std::shared_ptr<LogoutUseCase> m_logout;
};
