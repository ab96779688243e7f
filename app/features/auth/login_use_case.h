#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AccountService;

// The answers of a login, `none` for success. `credentialStoreUnavailable`: the system has no
// credential store to keep the token in.
enum class LoginErrorType {
    none,
    incorrectEmail,
    incorrectPassword,
    incorrectCredentials,
    qv2AccountRequired,
    networkError,
    credentialStoreUnavailable,
};

// Signs in with the e-mail in lower case and the password as given. Never throws: an error it
// does not know becomes `networkError` and goes to the uncaught-error handler on the next turn.
class LoginUseCase
{
public:
    explicit LoginUseCase(std::shared_ptr<AccountService> service);

    QCoro::Task<LoginErrorType> call(QString email, QString password);

private:
    std::shared_ptr<AccountService> m_service;
};
