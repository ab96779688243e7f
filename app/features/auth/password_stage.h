#pragma once

#include "features/auth/submission_status.h"
#include "features/auth/verify_password_use_case.h"

#include <functional>
#include <variant>

// The first stage of the account changes: the current password is checked before anything else.
struct PasswordState
{
    QString password;
    bool isPasswordNotEmpty = false;
    bool isPasswordValid = false;
    bool validationFailedOnce = false;
    SubmissionStatus status = SubmissionStatus::initial;
    VerifyPasswordErrorType errorType = VerifyPasswordErrorType::none;

    bool operator==(const PasswordState &other) const = default;
};

struct PasswordStageChangedEvent
{
    QString password;
};
struct PasswordStageValidationFailedEvent
{ };
struct PasswordStageSubmittedEvent
{ };
using PasswordStageEvent =
    std::variant<PasswordStageChangedEvent, PasswordStageValidationFailedEvent, PasswordStageSubmittedEvent>;

// Handles one event of the password stage: `current` reads the stage's state, `publish` emits a
// new one. A submission checks the password with `verify`; a failure is followed at once by the
// `initial` state with no error.
QCoro::Task<> handlePasswordStage(PasswordStageEvent event, std::function<PasswordState()> current,
                                  std::function<void(PasswordState)> publish, VerifyPasswordUseCase &verify);
