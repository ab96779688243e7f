/*
 * Checks a password against the stored login and tells a wrong password from other trouble. Only
 * the service's own `incorrectPassword` failure, or a missing login, gives that answer. Other
 * exceptions are reported later and become `networkError`.
 */
#include "features/auth/verify_password_use_case.h"

#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

VerifyPasswordUseCase::VerifyPasswordUseCase(std::shared_ptr<AccountService> service)
    : m_service(std::move(service))
{ }

QCoro::Task<VerifyPasswordErrorType> VerifyPasswordUseCase::call(QString password)
{
    std::exception_ptr unexpected;
    try {
        const std::optional<QString> login = co_await m_service->userLogin();
        if (!login)
            co_return VerifyPasswordErrorType::incorrectPassword;
        co_await m_service->checkCredentials(*login, std::move(password));
        co_return VerifyPasswordErrorType::none;
    } catch (const AccountFailureException &error) {
        if (error.failure() == AccountFailure::incorrectPassword)
            co_return VerifyPasswordErrorType::incorrectPassword;
        // Other account failures say nothing about the password, so they are handled like unknown
        // exceptions.
        unexpected = std::current_exception();
    } catch (...) {
        unexpected = std::current_exception();
    }
    reportOnNextTurn(unexpected);
    co_return VerifyPasswordErrorType::networkError;
}
