#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/auth/change_password_use_case.h"
#include "features/auth/password_stage.h"

#include <memory>

// The second stage of the change of password: the new password, twice. The passwords live here,
// and only while the screen is open.
struct ChangePasswordFormState
{
    QString password1;
    bool isPassword1NotEmpty = false;
    QString password2;
    bool isPassword2NotEmpty = false;
    bool validationFailedOnce = false;
    SubmissionStatus status = SubmissionStatus::initial;
    ChangePasswordErrorType errorType = ChangePasswordErrorType::none;

    bool isPasswordsEqual() const { return password1 == password2; }
    bool operator==(const ChangePasswordFormState &other) const = default;
};

// The current password is checked first, as for the change of e-mail: an unlocked desktop alone
// does not let anyone take the account over.
using ChangePasswordState = std::variant<PasswordState, ChangePasswordFormState>;

struct ChangePasswordVerifiedEvent
{ };
struct ChangePasswordPassword1ChangedEvent
{
    QString password1;
};
struct ChangePasswordPassword2ChangedEvent
{
    QString password2;
};
struct ChangePasswordValidationFailedEvent
{ };
struct ChangePasswordDataSubmittedEvent
{ };
using ChangePasswordEvent =
    std::variant<PasswordStageChangedEvent, PasswordStageValidationFailedEvent, PasswordStageSubmittedEvent,
                 ChangePasswordVerifiedEvent, ChangePasswordPassword1ChangedEvent,
                 ChangePasswordPassword2ChangedEvent, ChangePasswordValidationFailedEvent,
                 ChangePasswordDataSubmittedEvent>;

class ChangePasswordBloc : public Bloc<ChangePasswordEvent, ChangePasswordState>
{
public:
    explicit ChangePasswordBloc(std::function<std::shared_ptr<AccountService>()> service,
                                QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(ChangePasswordEvent event) override;

private:
    QCoro::Task<> handleForm(ChangePasswordEvent event);

    std::function<std::shared_ptr<AccountService>()> m_service;
    std::unique_ptr<VerifyPasswordUseCase> m_verify;
    std::unique_ptr<ChangePasswordUseCase> m_change;
};
