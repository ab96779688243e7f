/*
 * Declares the form widget that sits between the registration bloc and the navigation callbacks.
 * User input goes out through `submit` and the change handlers, and states come back through
 * `render` and `react`.
 */
#pragma once

#include "features/auth/auth_dependencies.h"
#include "features/auth/submission_status.h"

#include <QtWidgets/QWidget>

// Forward declarations are enough here, as the header uses these types only through pointers and
// references.
class AuthButton;
class AuthTextField;
class RegistrationBloc;
struct RegistrationState;

// The registration form: e-mail, the password twice, and the button that creates the account.
class RegistrationBody : public QWidget
{
    Q_OBJECT

public:
    RegistrationBody(RegistrationBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    AuthTextField *emailField() const { return m_email; }
    AuthTextField *password1Field() const { return m_password1; }
    AuthTextField *password2Field() const { return m_password2; }
    AuthButton *registerButton() const { return m_register; }

private:
    void submit();
    void render(const RegistrationState &state);
    void react(const RegistrationState &state);

    // Not owned: the form never deletes the bloc, which has to stay usable as long as the form can
    // send events.
    RegistrationBloc *m_bloc;
    AuthDependencies m_services;
    AuthTextField *m_email;
    AuthTextField *m_password1;
    AuthTextField *m_password2;
    AuthButton *m_register;
    // The status `react` last acted on; it starts like the bloc's own status, so the first edit
    // triggers nothing.
    SubmissionStatus m_shownStatus = SubmissionStatus::initial;
};
