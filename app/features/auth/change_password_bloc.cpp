/*
 * Changes the password in two stages, with the state's alternative telling which one is active.
 * onEvent() moves to the form on the verified event, passes password events to the shared password
 * stage and gives the others to handleForm(), dropping those that belong to the inactive stage. A
 * submission emits submitting, waits for the use case and then emits its outcome.
 */
#include "features/auth/change_password_bloc.h"

#include "features/auth/account_service.h"

ChangePasswordBloc::ChangePasswordBloc(std::function<std::shared_ptr<AccountService>()> service,
                                       QObject *parent)
    : Bloc(ChangePasswordState { PasswordState {} }, parent)
    , m_service(std::move(service))
{ }

QCoro::Task<> ChangePasswordBloc::onEvent(ChangePasswordEvent event)
{
    const bool passwordStage = std::holds_alternative<PasswordState>(state());
    if (std::holds_alternative<ChangePasswordVerifiedEvent>(event)) {
        // A second verified event is ignored, as it would blank the passwords already typed into
        // the form.
        if (passwordStage)
            emit(ChangePasswordState { ChangePasswordFormState {} });
        co_return;
    }
    // Empty means that the event is not one of the password stage; a bare variant could not say
    // so, because it holds an alternative from the start.
    std::optional<PasswordStageEvent> stageEvent;
    if (auto *changed = std::get_if<PasswordStageChangedEvent>(&event))
        stageEvent = *changed;
    else if (std::holds_alternative<PasswordStageValidationFailedEvent>(event))
        stageEvent = PasswordStageValidationFailedEvent {};
    else if (std::holds_alternative<PasswordStageSubmittedEvent>(event))
        stageEvent = PasswordStageSubmittedEvent {};
    if (!stageEvent) {
        if (!passwordStage)
            co_await handleForm(std::move(event));
        co_return;
    }
    if (!passwordStage)
        co_return;
    // The service is asked for only when the first password event arrives, and the use case is
    // then kept for later ones.
    if (!m_verify)
        m_verify = std::make_unique<VerifyPasswordUseCase>(m_service());
    // The getter reads the state at the time of the call and throws if the password stage has been
    // left by then.
    co_await handlePasswordStage(
        std::move(*stageEvent), [this] { return std::get<PasswordState>(state()); },
        [this](PasswordState next) { emit(ChangePasswordState { std::move(next) }); }, *m_verify);
}

QCoro::Task<> ChangePasswordBloc::handleForm(ChangePasswordEvent event)
{
    ChangePasswordFormState next = std::get<ChangePasswordFormState>(state());
    if (auto *first = std::get_if<ChangePasswordPassword1ChangedEvent>(&event)) {
        next.password1 = first->password1;
        next.isPassword1NotEmpty = !next.password1.isEmpty();
    } else if (auto *second = std::get_if<ChangePasswordPassword2ChangedEvent>(&event)) {
        next.password2 = second->password2;
        next.isPassword2NotEmpty = !next.password2.isEmpty();
    } else if (std::holds_alternative<ChangePasswordValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
    }
    // The two edits and the failed validation share this emit; only the submission goes on.
    if (!std::holds_alternative<ChangePasswordDataSubmittedEvent>(event)) {
        emit(ChangePasswordState { std::move(next) });
        co_return;
    }
    next.status = SubmissionStatus::submitting;
    emit(ChangePasswordState { next });
    if (!m_change)
        m_change = std::make_unique<ChangePasswordUseCase>(m_service());
    QPointer<ChangePasswordBloc> self(this);
    // Only password1 is sent. Nothing here compares it with password2 or checks its length, so the
    // sender of the submitted event has to do that first.
    const ChangePasswordErrorType answer = co_await m_change->call(next.password1);
    // The bloc may have been deleted during the wait, so this test comes before the first use of a
    // member.
    if (!self)
        co_return;
    // Taken from the current state, not from `next`, to keep edits handled while the request ran.
    ChangePasswordFormState done = std::get<ChangePasswordFormState>(state());
    if (answer == ChangePasswordErrorType::none) {
        done.status = SubmissionStatus::success;
        emit(ChangePasswordState { std::move(done) });
        co_return;
    }
    done.status = SubmissionStatus::failed;
    done.errorType = answer;
    emit(ChangePasswordState { done });
    // After failed comes initial with the error cleared, so the error is visible for one state
    // only and the form can be submitted again.
    done.status = SubmissionStatus::initial;
    done.errorType = ChangePasswordErrorType::none;
    emit(ChangePasswordState { std::move(done) });
}
