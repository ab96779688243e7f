#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AccountService;

// The answers of a registration, `none` for success. `qv1AccountExists`: signed in, and the
// previous edition has an account for the same credentials. `credentialStoreUnavailable`: the
// system has no credential store to keep the token in.
enum class RegistrationErrorType {
    none,
    userAlreadyExists,
    emailAlreadyExists,
    passwordIsTooShort,
    qv1AccountExists,
    networkError,
    credentialStoreUnavailable,
};

// Creates the account with the e-mail in lower case and signs in. Never throws: an error it does
// not know becomes `networkError` and goes to the uncaught-error handler on the next turn.
class RegistrationUseCase
{
public:
    explicit RegistrationUseCase(std::shared_ptr<AccountService> service);

    QCoro::Task<RegistrationErrorType> call(QString email, QString password);

private:
    std::shared_ptr<AccountService> m_service;
};
