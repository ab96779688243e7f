/*
 * Declares the widget of the password-reset form, which forwards input to the bloc and displays
 * the states that come back.
 */
#pragma once

#include "features/auth/auth_dependencies.h"
#include "features/auth/submission_status.h"

#include <QtWidgets/QWidget>

class AuthButton;
class AuthTextField;
class ResetPasswordBloc;
struct ResetPasswordState;

// The password-reset form: one e-mail field and the button that asks for the reset message.
class ResetPasswordBody : public QWidget
{
    Q_OBJECT

public:
    ResetPasswordBody(ResetPasswordBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    AuthTextField *emailField() const { return m_email; }
    AuthButton *resetButton() const { return m_reset; }

private:
    void submit();
    void render(const ResetPasswordState &state);
    void react(const ResetPasswordState &state);

    // Borrowed from the creator of the form, which must keep it usable while the form can send
    // events.
    ResetPasswordBloc *m_bloc;
    AuthDependencies m_services;
    AuthTextField *m_email;
    AuthButton *m_reset;
    // Remembers the last status `react` handled, so that one change of status leads to one dialog
    // or navigation.
    SubmissionStatus m_shownStatus = SubmissionStatus::initial;
};
