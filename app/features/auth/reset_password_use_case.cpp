/*
 * Sends the reset request and reduces its result to success or `networkError`.
 */
#include "features/auth/reset_password_use_case.h"

#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

ResetPasswordUseCase::ResetPasswordUseCase(std::shared_ptr<AccountService> service)
    : m_service(std::move(service))
{ }

QCoro::Task<ResetPasswordErrorType> ResetPasswordUseCase::call(QString email)
{
    try {
        co_await m_service->resetPassword(email.toLower());
        co_return ResetPasswordErrorType::none;
    } catch (...) {
        // No kind of failure is told apart, so even one the service names itself is reported and
        // shown as a network error.
        reportOnNextTurn(std::current_exception());
    }
    co_return ResetPasswordErrorType::networkError;
}
