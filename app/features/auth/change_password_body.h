/*
 * Declares the page widget that shows both stages of one bloc. The bloc's states drive the
 * rendering methods, and two members remember what was already handled, so that a repeated state
 * does not repeat its effect.
 */
#pragma once

#include "features/auth/auth_dependencies.h"
#include "features/auth/submission_status.h"

#include <QtWidgets/QWidget>

class AuthButton;
class AuthTextField;
class ChangePasswordBloc;
class PasswordStageForm;
class QStackedWidget;
struct ChangePasswordFormState;
struct PasswordState;

// The change of password: the current password first, then, faded in over it, the new one twice.
class ChangePasswordBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int crossFadeMs = 300;

    ChangePasswordBody(ChangePasswordBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    PasswordStageForm *passwordForm() const { return m_passwordForm; }
    AuthTextField *password1Field() const { return m_password1; }
    AuthTextField *password2Field() const { return m_password2; }
    AuthButton *changeButton() const { return m_change; }
    bool showsNewPasswordStage() const;

private:
    void submit();
    void renderPassword(const PasswordState &state);
    void renderForm(const ChangePasswordFormState &state);
    void showFormStage();

    // Not owned: ChangePasswordScreen creates the bloc and disposes of it.
    ChangePasswordBloc *m_bloc;
    AuthDependencies m_services;
    QStackedWidget *m_stages;
    PasswordStageForm *m_passwordForm;
    QWidget *m_form;
    AuthTextField *m_password1;
    AuthTextField *m_password2;
    AuthButton *m_change;
    // The last handled SubmissionStatus as an int, used by both stages in turn.
    int m_shownStatus = 0;
    // Becomes true with the first form state and is never reset.
    bool m_formStage = false;
};
