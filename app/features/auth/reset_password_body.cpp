/*
 * Builds the password-reset form and ties it to its bloc. An edit or a press of the button becomes
 * an event, and each reported state passes through `render` for the widgets and `react` for
 * dialogs and navigation. On success the page closes itself first, so the confirmation is opened
 * on the main context and not on this widget.
 */
#include "features/auth/reset_password_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_page_column.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/reset_password_bloc.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Takes the context as an argument and uses nothing of the form, which is already closed by the
// time the dialog is shown.
QCoro::Task<> showSent(QWidget *context)
{
    co_await showSuccessDialog(context, { MDButtonInfo { authText("ok_thanks"), true, {} } },
                               authText("weve_sent_you_an_email"), authText("reset_password"));
}

} // namespace

ResetPasswordBody::ResetPasswordBody(ResetPasswordBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new AuthPageColumn(authText("reset_password"), this);
    m_email = new AuthTextField({ .title = QStringLiteral("Email:"),
                                  .hint = authText("enter_your_email_hint"),
                                  .type = AuthFieldType::email,
                                  .validator = [this](const QString &) -> std::optional<QString> {
                                      // The field's text is ignored; the verdict comes from the
                                      // bloc, which judges the trimmed address.
                                      if (m_bloc->state().isEmailValid)
                                          return std::nullopt;
                                      return authText("enter_correct_email_error");
                                  } });
    // Only blanks are removed here. The change to lower case happens in the use case, just before
    // the request.
    m_email->setOnChanged(
        [this](QString value) { m_bloc->add(ResetPasswordEmailChangedEvent { value.trimmed() }); });
    m_reset = new AuthButton(authText("reset_password").toUpper(), [this] { submit(); });
    column->rows()->addWidget(m_email);
    column->rows()->addSpacing(16);
    column->rows()->addWidget(m_reset);
    setTabOrder(m_email->lineEdit(), m_reset);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    render(m_bloc->state());
    m_bloc->listen(this, [this](const ResetPasswordState &state) {
        render(state);
        react(state);
    });
}

// A valid address is submitted. The first invalid one switches on automatic validation through the
// state, and further invalid attempts send nothing.
void ResetPasswordBody::submit()
{
    if (m_email->validate()) {
        setFocus(Qt::OtherFocusReason);
        m_bloc->add(ResetPasswordEmailSubmittedEvent {});
    } else if (!m_bloc->state().validationFailedOnce) {
        m_bloc->add(ResetPasswordEmailValidationFailedEvent {});
    }
}

void ResetPasswordBody::render(const ResetPasswordState &state)
{
    const bool submitting = state.status == SubmissionStatus::submitting;
    m_email->setAutoValidate(state.validationFailedOnce);
    m_email->setFieldEnabled(!submitting);
    // An invalid address does not disable the button; pressing it is what brings up the validation
    // error.
    m_reset->setButtonEnabled(state.isEmailNotEmpty);
    m_reset->setLoading(submitting);
}

// Ignores states whose status was already handled, such as those caused by typing. The quick
// return to `initial` after a failure updates the remembered status, so the next failure is shown
// too.
void ResetPasswordBody::react(const ResetPasswordState &state)
{
    if (state.status == m_shownStatus)
        return;
    m_shownStatus = state.status;
    if (state.status == SubmissionStatus::failed) {
        // The error type is not looked at, because `networkError` is the only failure a reset can
        // have.
        AppErrorZone::runDetached(showNetworkErrorDialog(this));
        return;
    }
    if (state.status != SubmissionStatus::success)
        return;
    // The page goes first; the dialog stands over the login page beneath it.
    const AuthDependencies services = m_services;
    // From here on the local copy of the services is used, since closing the page may destroy this
    // object and its members.
    if (services.pop)
        services.pop();
    AppErrorZone::runDetached(showSent(services.mainContext ? services.mainContext() : nullptr));
}
