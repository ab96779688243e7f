/*
 * Sends the address to the account service and turns each outcome into an enum value, so callers
 * need no exception handling.
 */
#include "features/auth/change_email_use_case.h"

#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

ChangeEmailUseCase::ChangeEmailUseCase(std::shared_ptr<AccountService> service)
    : m_service(std::move(service))
{ }

QCoro::Task<ChangeEmailErrorType> ChangeEmailUseCase::call(QString email)
{
    // Carries an unexpected exception out of either handler to the one report below. An address
    // already taken is an expected answer and returns unreported.
    std::exception_ptr unexpected;
    try {
        co_await m_service->changeEmail(email.toLower());
        co_return ChangeEmailErrorType::none;
    } catch (const AccountFailureException &error) {
        if (error.failure() == AccountFailure::thisEmailAlreadyExists)
            co_return ChangeEmailErrorType::thisEmailAlreadyExists;
        unexpected = std::current_exception();
    } catch (...) {
        unexpected = std::current_exception();
    }
    reportOnNextTurn(unexpected);
    co_return ChangeEmailErrorType::networkError;
}
