#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AccountService;

enum class ChangeEmailErrorType { none, thisEmailAlreadyExists, networkError };

// Sends the new e-mail in lower case; on success it is the stored login. Never throws: an error
// it does not know becomes `networkError` and goes to the uncaught-error handler on the next turn.
class ChangeEmailUseCase
{
public:
    explicit ChangeEmailUseCase(std::shared_ptr<AccountService> service);

    QCoro::Task<ChangeEmailErrorType> call(QString email);

private:
    std::shared_ptr<AccountService> m_service;
};
