/*
 * Shows the password stage and passes the user's actions to a callback, without knowing who holds
 * the state. The owner feeds states back through render() and calls showFailure() for a failed
 * check. Nothing here watches the status for changes, so the owner decides when a dialog opens.
 */
#include "features/auth/password_stage_form.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/auth_validators.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// The form is guarded because the dialog is awaited in a detached task that can outlast it.
QCoro::Task<> showFailureDialog(QPointer<PasswordStageForm> form, VerifyPasswordErrorType error)
{
    if (!form)
        co_return;
    if (error != VerifyPasswordErrorType::incorrectPassword) {
        co_await showNetworkErrorDialog(form);
        co_return;
    }
    // Fetched before the wait, so the form itself is not needed afterwards; a destroyed field
    // simply gets no focus.
    QPointer<AuthTextField> field = form->passwordField();
    co_await showErrorDialog(form, authText("password_not_correct_msg"),
                             authText("password_not_correct_title"));
    if (field)
        field->requestFocus();
}

} // namespace

PasswordStageForm::PasswordStageForm(std::function<void(PasswordStageEvent)> send, QWidget *parent)
    : QWidget(parent)
    , m_send(std::move(send))
{
    setFocusPolicy(Qt::ClickFocus);
    m_password = new AuthTextField({ .title = authText("password_title"),
                                     .hint = authText("enter_your_password_hint"),
                                     .type = AuthFieldType::password,
                                     .validator = AuthValidators::passwordLength });
    m_password->setOnChanged(
        [this](QString value) { m_send(PasswordStageChangedEvent { value.trimmed() }); });
    m_verify = new AuthButton(authText("verify_password").toUpper(), [this] {
        // Validation comes first, so the submitted event goes out only for a password that passed.
        // The focus then moves to the form before the field is disabled.
        if (m_password->validate()) {
            setFocus(Qt::OtherFocusReason);
            m_send(PasswordStageSubmittedEvent {});
        } else if (!m_validationFailedOnce) {
            m_send(PasswordStageValidationFailedEvent {});
        }
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_password);
    layout->addSpacing(16);
    layout->addWidget(m_verify);
    layout->addStretch(1);
    setTabOrder(m_password->lineEdit(), m_verify);
}

void PasswordStageForm::render(const PasswordState &state)
{
    const bool submitting = state.status == SubmissionStatus::submitting;
    // Kept because the form has no access to the state between renders. The button handler uses it
    // to stop reporting failed validations once the state has recorded one.
    m_validationFailedOnce = state.validationFailedOnce;
    m_password->setAutoValidate(state.validationFailedOnce);
    m_password->setFieldEnabled(!submitting);
    // A short password still enables the button, so that pressing it can bring up the validation
    // message.
    m_verify->setButtonEnabled(state.isPasswordNotEmpty);
    m_verify->setLoading(submitting);
}

void PasswordStageForm::showFailure(VerifyPasswordErrorType error)
{
    AppErrorZone::runDetached(showFailureDialog(this, error));
}
