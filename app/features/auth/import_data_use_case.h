#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AccountService;

enum class ImportDataErrorType { none, incorrectEmail, incorrectPassword, networkError, importRefused };

// Asks the service to import the data of a previous-edition account (e-mail in lower case). The
// data arrives with a later synchronisation. Never throws: an error it does not know becomes
// `networkError` and goes to the uncaught-error handler on the next turn.
class ImportDataUseCase
{
public:
    explicit ImportDataUseCase(std::shared_ptr<AccountService> service);

    QCoro::Task<ImportDataErrorType> call(QString email, QString password);

private:
    std::shared_ptr<AccountService> m_service;
};
