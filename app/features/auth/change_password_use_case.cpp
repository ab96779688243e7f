/*
 * Sends the password through the account service and turns the outcome into a result value. Three
 * known failures come back as their own error types; other errors are reported later and answered
 * as a network error.
 */
#include "features/auth/change_password_use_case.h"

#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

ChangePasswordUseCase::ChangePasswordUseCase(std::shared_ptr<AccountService> service)
    : m_service(std::move(service))
{ }

QCoro::Task<ChangePasswordErrorType> ChangePasswordUseCase::call(QString password)
{
    std::exception_ptr unexpected;
    try {
        co_await m_service->changePassword(std::move(password));
        co_return ChangePasswordErrorType::none;
    } catch (const AccountFailureException &error) {
        switch (error.failure()) {
        case AccountFailure::userAlreadyExists:
            co_return ChangePasswordErrorType::userAlreadyExists;
        case AccountFailure::emailAlreadyExists:
            co_return ChangePasswordErrorType::emailAlreadyExists;
        case AccountFailure::passwordIsTooShort:
            co_return ChangePasswordErrorType::passwordIsTooShort;
        default:
            unexpected = std::current_exception();
        }
    } catch (...) {
        // The exception has to be captured inside the handler, where it is still current; the
        // report and the answer below serve both handlers.
        unexpected = std::current_exception();
    }
    reportOnNextTurn(unexpected);
    co_return ChangePasswordErrorType::networkError;
}
