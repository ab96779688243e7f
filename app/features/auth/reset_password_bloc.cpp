/*
 * Holds the state of the password-reset form and sends its request. The two input events update
 * the state and return early, so the code after them serves the submit event alone. It emits
 * `submitting`, awaits the use case, and ends with `success` or with `failed` followed by
 * `initial`.
 */
#include "features/auth/reset_password_bloc.h"

#include "features/auth/account_service.h"
#include "features/auth/email_validator.h"

ResetPasswordBloc::ResetPasswordBloc(std::function<std::shared_ptr<AccountService>()> service,
                                     QObject *parent)
    : Bloc(ResetPasswordState {}, parent)
    , m_useCase(service())
{ }

QCoro::Task<> ResetPasswordBloc::onEvent(ResetPasswordEvent event)
{
    ResetPasswordState next = state();
    if (auto *changed = std::get_if<ResetPasswordEmailChangedEvent>(&event)) {
        next.email = changed->email;
        next.isEmailNotEmpty = !next.email.isEmpty();
        // Stored with the address it belongs to, so the form's validator only has to read the
        // flag.
        next.isEmailValid = isEmailValid(next.email);
        emit(std::move(next));
        co_return;
    }
    if (std::holds_alternative<ResetPasswordEmailValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
        emit(std::move(next));
        co_return;
    }
    next.status = SubmissionStatus::submitting;
    emit(next);
    QPointer<ResetPasswordBloc> self(this);
    const ResetPasswordErrorType answer = co_await m_useCase.call(next.email);
    // The bloc may be destroyed during the request; `state` and `emit` must not be touched then.
    if (!self)
        co_return;
    ResetPasswordState done = state();
    if (answer == ResetPasswordErrorType::none) {
        done.status = SubmissionStatus::success;
        emit(std::move(done));
        co_return;
    }
    done.status = SubmissionStatus::failed;
    done.errorType = answer;
    emit(done);
    done.status = SubmissionStatus::initial;
    done.errorType = ResetPasswordErrorType::none;
    emit(std::move(done));
}
