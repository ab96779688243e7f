#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// A refusal of an account operation that the account screens tell apart.
enum class AccountFailure {
    incorrectEmail,
    incorrectPassword,
    incorrectCredentials,
    // The service has no account for the e-mail, but the previous edition has one.
    qv2AccountRequired,
    userAlreadyExists,
    emailAlreadyExists,
    passwordIsTooShort,
    thisEmailAlreadyExists,
    // No system credential store could keep the token, so nobody can be signed in.
    credentialStoreUnavailable,
    // The service did not start the import of previous-edition data.
    importRefused,
};

class AccountFailureException : public QVException
{
public:
    explicit AccountFailureException(AccountFailure failure)
        : QVException(QStringLiteral("Account operation refused (%1)").arg(int(failure)))
        , m_failure(failure)
    { }

    AccountFailure failure() const { return m_failure; }

private:
    AccountFailure m_failure;
};

// The account operations of the cloud service as the account screens use them. A refusal the
// screens tell apart fails with `AccountFailureException`; every other error (server, transport,
// an operation out of order) propagates as it is.
class AccountService
{
public:
    virtual ~AccountService() = default;

    // Stores the login, the token and the sync switch on success.
    virtual QCoro::Task<> login(QString email, QString password) = 0;
    // Signs in like `login`. Whether the previous edition has an account for these credentials,
    // when the registration left the user signed in; otherwise none.
    virtual QCoro::Task<std::optional<bool>> registerAccount(QString email, QString password) = 0;
    virtual QCoro::Task<> resetPassword(QString email) = 0;

    // The stored login e-mail; none while signed out.
    virtual QCoro::Task<std::optional<QString>> userLogin() = 0;
    // Signs in again with these credentials while signed in; stores the login and token again.
    virtual QCoro::Task<> checkCredentials(QString email, QString password) = 0;
    // Stores the new e-mail as the login on success.
    virtual QCoro::Task<> changeEmail(QString newEmail) = 0;
    virtual QCoro::Task<> changePassword(QString newPassword) = 0;
    virtual QCoro::Task<> deleteAccount() = 0;
    // Asks the service to copy the data of a previous-edition account into this one.
    virtual QCoro::Task<> importOldData(QString email, QString password) = 0;
};
