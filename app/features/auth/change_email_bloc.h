#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/auth/change_email_use_case.h"
#include "features/auth/password_stage.h"

#include <memory>

// The second stage of the change of e-mail: the new address.
struct EmailState
{
    QString email;
    bool isEmailNotEmpty = false;
    bool isEmailValid = false;
    bool validationFailedOnce = false;
    SubmissionStatus status = SubmissionStatus::initial;
    ChangeEmailErrorType errorType = ChangeEmailErrorType::none;

    bool operator==(const EmailState &other) const = default;
};

using ChangeEmailState = std::variant<PasswordState, EmailState>;

using CEPasswordChangedEvent = PasswordStageChangedEvent;
using CEPassValidationFailedEvent = PasswordStageValidationFailedEvent;
using CEPasswordSubmittedEvent = PasswordStageSubmittedEvent;
struct CEPasswordVerifiedEvent
{ };
struct CEEmailChangedEvent
{
    QString email;
};
struct CEEmailValidationFailedEvent
{ };
struct CEEmailSubmittedEvent
{ };
using ChangeEmailEvent = std::variant<CEPasswordChangedEvent, CEPassValidationFailedEvent,
                                      CEPasswordSubmittedEvent, CEPasswordVerifiedEvent, CEEmailChangedEvent,
                                      CEEmailValidationFailedEvent, CEEmailSubmittedEvent>;

// The change of e-mail in two stages: the current password, then the new address. The events of
// a stage are handled only while the state is that stage's.
class ChangeEmailBloc : public Bloc<ChangeEmailEvent, ChangeEmailState>
{
public:
    explicit ChangeEmailBloc(std::function<std::shared_ptr<AccountService>()> service,
                             QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(ChangeEmailEvent event) override;

private:
    QCoro::Task<> handleEmail(ChangeEmailEvent event);

    std::function<std::shared_ptr<AccountService>()> m_service;
    std::unique_ptr<VerifyPasswordUseCase> m_verify;
    std::unique_ptr<ChangeEmailUseCase> m_change;
};
