/*
 * Runs the import request and turns its outcome into one ImportDataErrorType value, so callers
 * handle answers and not exceptions.
 */
#include "features/auth/import_data_use_case.h"

#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

ImportDataUseCase::ImportDataUseCase(std::shared_ptr<AccountService> service)
    : m_service(std::move(service))
{ }

QCoro::Task<ImportDataErrorType> ImportDataUseCase::call(QString email, QString password)
{
    std::exception_ptr unexpected;
    try {
        co_await m_service->importOldData(email.toLower(), std::move(password));
        co_return ImportDataErrorType::none;
    } catch (const AccountFailureException &error) {
        if (error.failure() == AccountFailure::incorrectEmail)
            co_return ImportDataErrorType::incorrectEmail;
        if (error.failure() == AccountFailure::incorrectPassword)
            co_return ImportDataErrorType::incorrectPassword;
        if (error.failure() == AccountFailure::importRefused)
            co_return ImportDataErrorType::importRefused;
        // An AccountFailure without an answer here, such as incorrectCredentials, is treated like
        // a foreign exception: it is kept, reported after the handlers, and answered with
        // `networkError`.
        unexpected = std::current_exception();
    } catch (...) {
        unexpected = std::current_exception();
    }
    reportOnNextTurn(unexpected);
    co_return ImportDataErrorType::networkError;
}
