/*
 * Turns one call to the account service into a single answer for the form. Failures the form can
 * explain become their own error type. Everything else is kept as an exception, reported on a
 * later turn and answered with `networkError`.
 */
#include "features/auth/registration_use_case.h"

#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

namespace {

// `nullopt` means the failure has no answer of its own, and the caller then treats it as
// unexpected. A new kind of failure falls there until it gets a case here.
std::optional<RegistrationErrorType> registrationAnswerFor(AccountFailure failure)
{
    switch (failure) {
    case AccountFailure::userAlreadyExists:
        return RegistrationErrorType::userAlreadyExists;
    case AccountFailure::emailAlreadyExists:
        return RegistrationErrorType::emailAlreadyExists;
    case AccountFailure::passwordIsTooShort:
        return RegistrationErrorType::passwordIsTooShort;
    case AccountFailure::credentialStoreUnavailable:
        return RegistrationErrorType::credentialStoreUnavailable;
    default:
        return std::nullopt;
    }
}

} // namespace

RegistrationUseCase::RegistrationUseCase(std::shared_ptr<AccountService> service)
    : m_service(std::move(service))
{ }

QCoro::Task<RegistrationErrorType> RegistrationUseCase::call(QString email, QString password)
{
    // The screen that owns this use case may close while the request runs.
    const std::shared_ptr<AccountService> service = m_service;
    // Both handlers store the exception here, so it outlives them and is reported in one place.
    std::exception_ptr unexpected;
    try {
        const std::optional<bool> legacyAccountExists =
            co_await service->registerAccount(email.toLower(), std::move(password));
        // Only a value of `true` means an older account exists; `false` and a missing value both
        // count as a plain success.
        co_return legacyAccountExists.value_or(false) ? RegistrationErrorType::qv1AccountExists
                                                      : RegistrationErrorType::none;
    } catch (const AccountFailureException &error) {
        // A failure with a known answer is returned without a report, since the form tells the
        // user about it.
        if (const std::optional<RegistrationErrorType> answer = registrationAnswerFor(error.failure()))
            co_return *answer;
        unexpected = std::current_exception();
    } catch (...) {
        unexpected = std::current_exception();
    }
    reportOnNextTurn(unexpected);
    co_return RegistrationErrorType::networkError;
}
