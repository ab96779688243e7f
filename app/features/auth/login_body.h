#pragma once

#include "features/auth/auth_dependencies.h"
#include "features/auth/submission_status.h"

#include <QtWidgets/QWidget>

class AuthButton;
class AuthTextField;
class LoginBloc;
struct LoginState;

// The login form: e-mail, password, the login button and the way to a password reset. Enter
// anywhere on it submits, except while a submission runs.
class LoginBody : public QWidget
{
    Q_OBJECT

public:
    LoginBody(LoginBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    AuthTextField *emailField() const { return m_email; }
    AuthTextField *passwordField() const { return m_password; }
    AuthButton *loginButton() const { return m_login; }
    AuthButton *forgotPasswordButton() const { return m_forgot; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    void render(const LoginState &state);
    void react(const LoginState &state);

    LoginBloc *m_bloc;
    AuthDependencies m_services;
    AuthTextField *m_email;
    AuthTextField *m_password;
    AuthButton *m_login;
    AuthButton *m_forgot;
    SubmissionStatus m_shownStatus = SubmissionStatus::initial;
    bool m_shownOnce = false;
};
