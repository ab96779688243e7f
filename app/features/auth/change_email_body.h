/*
 * Keeps the widgets of both stages together with the little state needed to react once to each
 * change of status. The bloc is a plain pointer that this class neither creates nor deletes, so
 * its owner has to keep it alive while the body uses it.
 */
#pragma once

#include "features/auth/auth_dependencies.h"
#include "features/auth/submission_status.h"

#include <QtWidgets/QWidget>

#include <variant>

class AuthButton;
class AuthTextField;
class ChangeEmailBloc;
class PasswordStageForm;
class QStackedWidget;
struct EmailState;
struct PasswordState;

// The change of e-mail: the password form first, then, faded in over it, the new address.
class ChangeEmailBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int crossFadeMs = 300;

    ChangeEmailBody(ChangeEmailBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    PasswordStageForm *passwordForm() const { return m_passwordForm; }
    AuthTextField *emailField() const { return m_email; }
    AuthButton *changeButton() const { return m_change; }
    // True as soon as the fade begins, because the page is switched before the animation starts.
    bool showsEmailStage() const;

private:
    void submitEmail();
    void renderPassword(const PasswordState &state);
    void renderEmail(const EmailState &state);
    void showEmailStage();

    ChangeEmailBloc *m_bloc;
    AuthDependencies m_services;
    QStackedWidget *m_stages;
    PasswordStageForm *m_passwordForm;
    QWidget *m_emailForm;
    AuthTextField *m_email;
    AuthButton *m_change;
    // The SubmissionStatus last acted on, as an int; both stages use it in turn.
    int m_shownStatus = 0;
    // Set by the first EmailState and not cleared again, so the fade runs once.
    bool m_emailStage = false;
};
