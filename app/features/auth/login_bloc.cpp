/*
 * Turns the events of the login form into states and runs the login request. Each event starts
 * from a copy of the current state, changes a few fields and emits the result. A submission emits
 * `submitting`, waits for LoginUseCase, and then emits `success`, or `failed` followed by
 * `initial`.
 */
#include "features/auth/login_bloc.h"

#include "features/auth/account_service.h"

LoginBloc::LoginBloc(std::function<std::shared_ptr<AccountService>()> service,
                     std::function<void(QString)> signedIn, QObject *parent)
    : Bloc(LoginState {}, parent)
    , m_service(std::move(service))
    , m_signedIn(std::move(signedIn))
{ }

LoginUseCase &LoginBloc::useCase()
{
    // The service is asked for at the first submission, not when the bloc is built.
    if (!m_useCase)
        m_useCase = std::make_unique<LoginUseCase>(m_service());
    return *m_useCase;
}

QCoro::Task<> LoginBloc::onEvent(LoginEvent event)
{
    LoginState next = state();
    if (auto *changed = std::get_if<LoginEmailChangedEvent>(&event)) {
        next.email = changed->email;
        next.isEmailNotEmpty = !next.email.isEmpty();
        emit(std::move(next));
        co_return;
    }
    if (auto *changed = std::get_if<LoginPasswordChangedEvent>(&event)) {
        next.password = changed->password;
        next.isPasswordNotEmpty = !next.password.isEmpty();
        emit(std::move(next));
        co_return;
    }
    if (std::holds_alternative<LoginValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
        emit(std::move(next));
        co_return;
    }
    // Only LoginDataSubmittedEvent gets this far, as the other three events have returned above.
    next.validationFailedOnce = false;
    next.status = SubmissionStatus::submitting;
    emit(next);
    QPointer<LoginBloc> self(this);
    // The login is stored even when the screen closes meanwhile; the app state must learn of it.
    const std::function<void(QString)> signedIn = m_signedIn;
    const LoginErrorType answer = co_await useCase().call(next.email, next.password);
    if (answer == LoginErrorType::none && signedIn)
        signedIn(next.email);
    if (!self)
        co_return;
    // The state is read again because it may have changed during the wait; reusing `next` would
    // undo that.
    LoginState done = state();
    if (answer == LoginErrorType::none) {
        done.status = SubmissionStatus::success;
        emit(std::move(done));
        co_return;
    }
    done.status = SubmissionStatus::failed;
    done.errorType = answer;
    emit(done);
    // Listeners see `failed` once and then `initial`, so a second failure with the same error is
    // again a change of status.
    done.status = SubmissionStatus::initial;
    done.errorType = LoginErrorType::none;
    emit(std::move(done));
}
