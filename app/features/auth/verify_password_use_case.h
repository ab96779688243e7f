#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AccountService;

enum class VerifyPasswordErrorType { none, incorrectPassword, networkError };

// Checks the password of the signed-in account by signing in again with the stored e-mail (which
// stores the login and the token again). Without a stored e-mail the answer is
// `incorrectPassword` and nothing is sent. Never throws: an error it does not know becomes
// `networkError` and goes to the uncaught-error handler on the next turn.
class VerifyPasswordUseCase
{
public:
    explicit VerifyPasswordUseCase(std::shared_ptr<AccountService> service);

    QCoro::Task<VerifyPasswordErrorType> call(QString password);

private:
    std::shared_ptr<AccountService> m_service;
};
