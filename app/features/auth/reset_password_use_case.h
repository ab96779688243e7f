#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AccountService;

enum class ResetPasswordErrorType { none, networkError };

// Asks the service to send a password-reset message to the e-mail in lower case. Never throws:
// every error becomes `networkError` and goes to the uncaught-error handler on the next turn.
class ResetPasswordUseCase
{
public:
    explicit ResetPasswordUseCase(std::shared_ptr<AccountService> service);

    QCoro::Task<ResetPasswordErrorType> call(QString email);

private:
    std::shared_ptr<AccountService> m_service;
};
