/*
 * Holds the state of the registration form and runs its submission. Edit events copy the current
 * state, change one part of it and emit it again. The submit event emits `submitting`, awaits the
 * use case and then emits the outcome. The two callbacks run before the check that the bloc still
 * exists, so closing the page during the request does not lose the new login. A failure is emitted
 * as two states in a row, `failed` and then `initial`.
 */
#include "features/auth/registration_bloc.h"

#include "features/auth/account_service.h"
#include "features/auth/email_validator.h"

namespace {

// A missing address becomes an empty string and leaves `isEmailNotEmpty` false; a given one sets
// the flag without waiting for a first edit.
RegistrationState initialState(const std::optional<QString> &email)
{
    RegistrationState state;
    state.email = email.value_or(QString());
    state.isEmailNotEmpty = !state.email.isEmpty();
    return state;
}

} // namespace

bool RegistrationState::isEmailValid() const
{
    // The `::` is needed: inside the struct the plain name finds this member, which takes no
    // argument, and not the free function.
    return ::isEmailValid(email);
}

RegistrationBloc::RegistrationBloc(std::function<std::shared_ptr<AccountService>()> service,
                                   std::optional<QString> email,
                                   std::function<void()> sendAccountCreationEvent,
                                   std::function<void(QString)> signedIn, QObject *parent)
    : Bloc(initialState(email), parent)
    , m_useCase(service())
    , m_sendAccountCreationEvent(std::move(sendAccountCreationEvent))
    , m_signedIn(std::move(signedIn))
{ }

QCoro::Task<> RegistrationBloc::onEvent(RegistrationEvent event)
{
    RegistrationState next = state();
    if (auto *email = std::get_if<RegistrationEmailChangedEvent>(&event)) {
        next.email = email->email;
        next.isEmailNotEmpty = !next.email.isEmpty();
    } else if (auto *first = std::get_if<RegistrationPassword1ChangedEvent>(&event)) {
        next.password1 = first->password1;
        next.isPassword1NotEmpty = !next.password1.isEmpty();
    } else if (auto *second = std::get_if<RegistrationPassword2ChangedEvent>(&event)) {
        next.password2 = second->password2;
        next.isPassword2NotEmpty = !next.password2.isEmpty();
    } else if (std::holds_alternative<RegistrationValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
    }
    if (!std::holds_alternative<RegistrationDataSubmittedEvent>(event)) {
        emit(std::move(next));
        co_return;
    }

    next.status = SubmissionStatus::submitting;
    emit(next);
    QPointer<RegistrationBloc> self(this);
    // The account exists and the login is stored even when the screen closes meanwhile.
    const std::function<void()> sendAccountCreationEvent = m_sendAccountCreationEvent;
    const std::function<void(QString)> signedIn = m_signedIn;
    const RegistrationErrorType answer = co_await m_useCase.call(next.email, next.password1);
    // With `qv1AccountExists`, `created` is false, so the creation event is left out while
    // `signedIn` still runs; with `none` both run.
    const bool created = answer == RegistrationErrorType::none;
    if (created && sendAccountCreationEvent)
        sendAccountCreationEvent();
    if ((created || answer == RegistrationErrorType::qv1AccountExists) && signedIn)
        signedIn(next.email);
    if (!self)
        co_return;
    // Read again after the wait rather than reusing `next`, which dates from before the request
    // and would undo changes emitted meanwhile.
    RegistrationState done = state();
    if (answer == RegistrationErrorType::none) {
        done.status = SubmissionStatus::success;
        emit(std::move(done));
        co_return;
    }
    if (answer == RegistrationErrorType::qv1AccountExists) {
        done.status = SubmissionStatus::success;
        done.showImportOldData = true;
        emit(std::move(done));
        co_return;
    }
    done.status = SubmissionStatus::failed;
    done.errorType = answer;
    // Listeners need this state to learn the error, because the next emit already carries
    // `initial` and `none`. E-mail and passwords stay as they are for another attempt.
    emit(done);
    done.status = SubmissionStatus::initial;
    done.errorType = RegistrationErrorType::none;
    emit(std::move(done));
}
