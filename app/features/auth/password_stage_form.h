#pragma once

#include "features/auth/password_stage.h"

#include <QtWidgets/QWidget>

class AuthButton;
class AuthTextField;

// The form of the password stage: the current password and the button that checks it. It shows
// the state it is given, reports edits and valid submissions, and shows the stage's dialogs.
class PasswordStageForm : public QWidget
{
    Q_OBJECT

public:
    explicit PasswordStageForm(std::function<void(PasswordStageEvent)> send, QWidget *parent = nullptr);

    AuthTextField *passwordField() const { return m_password; }
    AuthButton *verifyButton() const { return m_verify; }

    void render(const PasswordState &state);
    // The dialog of a failed check; afterwards a wrong password gets the focus back.
    void showFailure(VerifyPasswordErrorType error);

private:
    std::function<void(PasswordStageEvent)> m_send;
    AuthTextField *m_password;
    AuthButton *m_verify;
    bool m_validationFailedOnce = false;
};
