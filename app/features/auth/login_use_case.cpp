/*
 * Runs the login request and reduces its outcome to a LoginErrorType. Failures that the form can
 * explain become answers of their own; anything else is reported separately and answered as a
 * network error.
 */
#include "features/auth/login_use_case.h"

#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

namespace {

// An empty result means that the failure has no answer of its own. AccountFailure::importRefused,
// for one, ends there, and call() then treats it as unexpected.
std::optional<LoginErrorType> answerFor(AccountFailure failure)
{
    switch (failure) {
    case AccountFailure::incorrectEmail:
        return LoginErrorType::incorrectEmail;
    case AccountFailure::incorrectPassword:
        return LoginErrorType::incorrectPassword;
    case AccountFailure::incorrectCredentials:
        return LoginErrorType::incorrectCredentials;
    case AccountFailure::qv2AccountRequired:
        return LoginErrorType::qv2AccountRequired;
    case AccountFailure::credentialStoreUnavailable:
        return LoginErrorType::credentialStoreUnavailable;
    default:
        return std::nullopt;
    }
}

} // namespace

LoginUseCase::LoginUseCase(std::shared_ptr<AccountService> service)
    : m_service(std::move(service))
{ }

QCoro::Task<LoginErrorType> LoginUseCase::call(QString email, QString password)
{
    // The screen that owns this use case may close while the request runs.
    const std::shared_ptr<AccountService> service = m_service;
    std::exception_ptr unexpected;
    try {
        co_await service->login(email.toLower(), std::move(password));
        co_return LoginErrorType::none;
    } catch (const AccountFailureException &error) {
        if (const std::optional<LoginErrorType> answer = answerFor(error.failure()))
            co_return *answer;
        unexpected = std::current_exception();
    } catch (...) {
        unexpected = std::current_exception();
    }
    // Reporting waits until the handlers are left, and the caller still gets an ordinary answer
    // from the same call.
    reportOnNextTurn(unexpected);
    co_return LoginErrorType::networkError;
}
