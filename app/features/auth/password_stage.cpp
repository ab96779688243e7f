/*
 * Moves the password stage from state to state without owning that state: it reads through one
 * callback and writes through the other. Edits and failed validations publish once, and a
 * submission publishes again after the check.
 */
#include "features/auth/password_stage.h"

#include "features/auth/auth_validators.h"

// `verify` is a reference and is used by the running coroutine, so it must outlive the task.
QCoro::Task<> handlePasswordStage(PasswordStageEvent event, std::function<PasswordState()> current,
                                  std::function<void(PasswordState)> publish, VerifyPasswordUseCase &verify)
{
    PasswordState next = current();
    if (auto *changed = std::get_if<PasswordStageChangedEvent>(&event)) {
        next.password = changed->password;
        next.isPasswordNotEmpty = !next.password.isEmpty();
        next.isPasswordValid = AuthValidators::isPasswordLongEnough(next.password);
        publish(std::move(next));
        co_return;
    }
    if (std::holds_alternative<PasswordStageValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
        publish(std::move(next));
        co_return;
    }
    // A submission is not validated here; PasswordStageForm validates before it sends one.
    next.status = SubmissionStatus::submitting;
    publish(next);
    const VerifyPasswordErrorType answer = co_await verify.call(next.password);
    // Read afresh, so that changes made during the check are kept.
    PasswordState done = current();
    if (answer == VerifyPasswordErrorType::none) {
        done.status = SubmissionStatus::success;
        publish(std::move(done));
        co_return;
    }
    done.status = SubmissionStatus::failed;
    done.errorType = answer;
    publish(done);
    done.status = SubmissionStatus::initial;
    done.errorType = VerifyPasswordErrorType::none;
    publish(std::move(done));
}
