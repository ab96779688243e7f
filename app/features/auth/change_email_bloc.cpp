/*
 * Runs the change of e-mail as a state machine in which the alternative held by the state is the
 * stage. onEvent() sorts the events: the verified event swaps PasswordState for EmailState,
 * password events go to the shared password stage, and the rest go to handleEmail(). Events of the
 * stage not showing are dropped, and no event leads back to the password. The use cases are
 * created when first needed.
 */
#include "features/auth/change_email_bloc.h"

#include "features/auth/account_service.h"
#include "features/auth/email_validator.h"

ChangeEmailBloc::ChangeEmailBloc(std::function<std::shared_ptr<AccountService>()> service, QObject *parent)
    : Bloc(ChangeEmailState { PasswordState {} }, parent)
    , m_service(std::move(service))
{ }

QCoro::Task<> ChangeEmailBloc::onEvent(ChangeEmailEvent event)
{
    const bool passwordStage = std::holds_alternative<PasswordState>(state());
    if (std::holds_alternative<CEPasswordVerifiedEvent>(event)) {
        // The check keeps a repeated verified event from replacing an address already typed with
        // an empty state.
        if (passwordStage)
            emit(ChangeEmailState { EmailState {} });
        co_return;
    }
    PasswordStageEvent stageEvent;
    if (auto *changed = std::get_if<CEPasswordChangedEvent>(&event))
        stageEvent = *changed;
    else if (std::holds_alternative<CEPassValidationFailedEvent>(event))
        stageEvent = PasswordStageValidationFailedEvent {};
    else if (std::holds_alternative<CEPasswordSubmittedEvent>(event))
        stageEvent = PasswordStageSubmittedEvent {};
    else {
        if (!passwordStage)
            co_await handleEmail(std::move(event));
        co_return;
    }
    if (!passwordStage)
        co_return;
    if (!m_verify)
        m_verify = std::make_unique<VerifyPasswordUseCase>(m_service());
    co_await handlePasswordStage(
        std::move(stageEvent), [this] { return std::get<PasswordState>(state()); },
        [this](PasswordState next) { emit(ChangeEmailState { std::move(next) }); }, *m_verify);
}

QCoro::Task<> ChangeEmailBloc::handleEmail(ChangeEmailEvent event)
{
    // This get cannot throw here, because onEvent() calls in only while the state is an
    // EmailState.
    EmailState next = std::get<EmailState>(state());
    if (auto *changed = std::get_if<CEEmailChangedEvent>(&event)) {
        next.email = changed->email;
        next.isEmailNotEmpty = !next.email.isEmpty();
        next.isEmailValid = isEmailValid(next.email);
        emit(ChangeEmailState { std::move(next) });
        co_return;
    }
    if (std::holds_alternative<CEEmailValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
        emit(ChangeEmailState { std::move(next) });
        co_return;
    }
    // Only the submitted event gets this far. The address is not checked again, so whoever adds
    // the event has to validate first.
    next.status = SubmissionStatus::submitting;
    emit(ChangeEmailState { next });
    if (!m_change)
        m_change = std::make_unique<ChangeEmailUseCase>(m_service());
    // The bloc may be deleted while the request runs, so no member may be touched after the await
    // until this pointer has been tested.
    QPointer<ChangeEmailBloc> self(this);
    const ChangeEmailErrorType answer = co_await m_change->call(next.email);
    if (!self)
        co_return;
    // Read afresh instead of reusing `next`, so that a change made during the wait is not
    // overwritten.
    EmailState done = std::get<EmailState>(state());
    if (answer == ChangeEmailErrorType::none) {
        done.status = SubmissionStatus::success;
        emit(ChangeEmailState { std::move(done) });
        co_return;
    }
    done.status = SubmissionStatus::failed;
    done.errorType = answer;
    // A failure is emitted as two states: failed with its error, then initial without one.
    // Listeners have to act on the first; the second leaves the form ready for another try.
    emit(ChangeEmailState { done });
    done.status = SubmissionStatus::initial;
    done.errorType = ChangeEmailErrorType::none;
    emit(ChangeEmailState { std::move(done) });
}
