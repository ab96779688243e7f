#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/auth/registration_use_case.h"
#include "features/auth/submission_status.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The registration form. The passwords live here, and only while the screen is open.
struct RegistrationState
{
    QString email;
    bool isEmailNotEmpty = false;
    QString password1;
    bool isPassword1NotEmpty = false;
    QString password2;
    bool isPassword2NotEmpty = false;
    bool validationFailedOnce = false;
    SubmissionStatus status = SubmissionStatus::initial;
    RegistrationErrorType errorType = RegistrationErrorType::none;
    bool showImportOldData = false;

    bool isPasswordsEqual() const { return password1 == password2; }
    bool isEmailValid() const;
    bool operator==(const RegistrationState &other) const = default;
};

struct RegistrationEmailChangedEvent
{
    QString email;
};
struct RegistrationPassword1ChangedEvent
{
    QString password1;
};
struct RegistrationPassword2ChangedEvent
{
    QString password2;
};
struct RegistrationValidationFailedEvent
{ };
struct RegistrationDataSubmittedEvent
{ };
using RegistrationEvent = std::variant<RegistrationEmailChangedEvent, RegistrationPassword1ChangedEvent,
                                       RegistrationPassword2ChangedEvent, RegistrationValidationFailedEvent,
                                       RegistrationDataSubmittedEvent>;

class RegistrationBloc : public Bloc<RegistrationEvent, RegistrationState>
{
public:
    // `email`: the address the page was opened with. `sendAccountCreationEvent` is called when a
    // new account (without a previous-edition one) was made, and `signedIn` with the e-mail once
    // the registration signed the user in; both also when the screen has closed by then.
    RegistrationBloc(std::function<std::shared_ptr<AccountService>()> service, std::optional<QString> email,
                     std::function<void()> sendAccountCreationEvent, std::function<void(QString)> signedIn,
                     QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(RegistrationEvent event) override;

private:
    RegistrationUseCase m_useCase;
    std::function<void()> m_sendAccountCreationEvent;
    std::function<void(QString)> m_signedIn;
};
