#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AccountService;

enum class ChangePasswordErrorType {
    none,
    userAlreadyExists,
    emailAlreadyExists,
    passwordIsTooShort,
    networkError
};

// Sends the new password. Never throws: a refusal for its length is `passwordIsTooShort`; any
// other error becomes `networkError` and goes to the uncaught-error handler on the next turn.
class ChangePasswordUseCase
{
public:
    explicit ChangePasswordUseCase(std::shared_ptr<AccountService> service);

    QCoro::Task<ChangePasswordErrorType> call(QString password);

private:
    std::shared_ptr<AccountService> m_service;
};
