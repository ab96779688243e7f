/*
 * Defines the state, the events and the bloc of the password-reset form. The form sends events,
 * and the bloc answers with whole new states.
 */
#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/auth/reset_password_use_case.h"
#include "features/auth/submission_status.h"

#include <functional>
#include <memory>
#include <variant>

struct ResetPasswordState
{
    QString email;
    bool isEmailNotEmpty = false;
    /* Starts false and is worked out again with each e-mail change. */
    bool isEmailValid = false;
    /* Set by the first failed validation and not cleared again by the bloc. */
    bool validationFailedOnce = false;
    SubmissionStatus status = SubmissionStatus::initial;
    /* Differs from `none` only together with the status `failed`. */
    ResetPasswordErrorType errorType = ResetPasswordErrorType::none;

    bool operator==(const ResetPasswordState &other) const = default;
};

struct ResetPasswordEmailChangedEvent
{
    QString email;
};
struct ResetPasswordEmailValidationFailedEvent
{ };
struct ResetPasswordEmailSubmittedEvent
{ };
using ResetPasswordEvent =
    std::variant<ResetPasswordEmailChangedEvent, ResetPasswordEmailValidationFailedEvent,
                 ResetPasswordEmailSubmittedEvent>;

class ResetPasswordBloc : public Bloc<ResetPasswordEvent, ResetPasswordState>
{
public:
    /* `service` is called once, during construction, and the account service it returns is used
       for the bloc's whole life. */
    explicit ResetPasswordBloc(std::function<std::shared_ptr<AccountService>()> service,
                               QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(ResetPasswordEvent event) override;

private:
    ResetPasswordUseCase m_useCase;
};
