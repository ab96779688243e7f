#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/auth/login_use_case.h"
#include "features/auth/submission_status.h"

#include <functional>
#include <memory>
#include <variant>

// The login form. The password lives here, and only while the screen is open.
struct LoginState
{
    QString email;
    bool isEmailNotEmpty = false;
    QString password;
    bool isPasswordNotEmpty = false;
    bool validationFailedOnce = false;
    SubmissionStatus status = SubmissionStatus::initial;
    LoginErrorType errorType = LoginErrorType::none;

    bool operator==(const LoginState &other) const = default;
};

struct LoginEmailChangedEvent
{
    QString email;
};
struct LoginPasswordChangedEvent
{
    QString password;
};
struct LoginValidationFailedEvent
{ };
struct LoginDataSubmittedEvent
{ };
using LoginEvent = std::variant<LoginEmailChangedEvent, LoginPasswordChangedEvent, LoginValidationFailedEvent,
                                LoginDataSubmittedEvent>;

class LoginBloc : public Bloc<LoginEvent, LoginState>
{
public:
    // `signedIn` is told the e-mail once the login is stored, also when the screen has closed by
    // then.
    LoginBloc(std::function<std::shared_ptr<AccountService>()> service, std::function<void(QString)> signedIn,
              QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(LoginEvent event) override;

private:
    LoginUseCase &useCase();

    std::function<std::shared_ptr<AccountService>()> m_service;
    std::function<void(QString)> m_signedIn;
    std::unique_ptr<LoginUseCase> m_useCase;
};
