/*
 * Builds the login form and connects it to a LoginBloc. Edits become events, while the button and
 * the Enter keys lead to submit(), which validates before it sends anything. Every state from the
 * bloc passes through render() for the widgets and then react(), which shows a failure dialog or
 * moves on to the account page. Failure dialogs run detached and may outlive the form.
 */
#include "features/auth/login_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_page_column.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/auth_validators.h"
#include "features/auth/login_bloc.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

QString tr_(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// Everything needed after the wait is held by value, so an open dialog does not depend on the
// form's members. `replace` may be empty, in which case the button for a new account just closes
// nothing further and navigates nowhere.
QCoro::Task<> showFailure(QPointer<LoginBody> body, LoginErrorType error, QString email,
                          std::function<void(QString)> replace)
{
    if (!body)
        co_return;
    QPointer<QWidget> focusAfter;
    switch (error) {
    case LoginErrorType::incorrectEmail:
        co_await showErrorDialog(body, tr_("email_not_registered_msg"), tr_("email_not_registered_title"));
        // The form may have been destroyed while the dialog was open, so `body` is tested again
        // before its field is fetched.
        focusAfter = body ? body->emailField() : nullptr;
        break;
    case LoginErrorType::incorrectPassword:
        co_await showErrorDialog(body, tr_("password_not_correct_msg"), tr_("password_not_correct_title"));
        focusAfter = body ? body->passwordField() : nullptr;
        break;
    case LoginErrorType::incorrectCredentials:
        co_await showErrorDialog(body, tr_("credentials_not_valid_msg"), tr_("credentials_not_valid_title"));
        break;
    case LoginErrorType::qv2AccountRequired: {
        // The lambda owns copies of `replace` and `email`, so it can open the registration page,
        // with the address passed along, without touching the form.
        const auto create = [replace, email] {
            if (replace)
                replace(RoutePaths::registrationWithEmail.locationWith({ email }));
        };
        co_await showInfoDialog(body,
                                { MDButtonInfo { tr_("create_new_account_title"), true, create },
                                  MDButtonInfo { tr_("cancel_title"), false, {} } },
                                tr_("legacy_account_msg"), tr_("legacy_account_title"));
        break;
    }
    case LoginErrorType::credentialStoreUnavailable:
        co_await showErrorDialog(body, tr_("system_keyring_required_msg"), tr_("error_title"));
        break;
    case LoginErrorType::networkError:
    case LoginErrorType::none:
        co_await showNetworkErrorDialog(body);
        break;
    }
    // A null pointer makes the cast yield null, so errors without a field of their own leave the
    // focus alone.
    if (auto *field = qobject_cast<AuthTextField *>(focusAfter.data()))
        field->requestFocus();
}

} // namespace

LoginBody::LoginBody(LoginBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    // Submitting takes the focus out of the fields but keeps it here, so Enter still reaches us.
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new AuthPageColumn(tr_("login_title"), this);
    QVBoxLayout *rows = column->rows();
    m_email = new AuthTextField({ .title = QStringLiteral("Email:"),
                                  .hint = tr_("enter_your_email_hint"),
                                  .type = AuthFieldType::email,
                                  .validator = AuthValidators::email });
    m_email->setOnChanged(
        [this](QString text) { m_bloc->add(LoginEmailChangedEvent { text.trimmed().toLower() }); });
    m_password = new AuthTextField({ .title = tr_("password_title"),
                                     .hint = tr_("enter_your_password_hint"),
                                     .type = AuthFieldType::password,
                                     .validator = AuthValidators::passwordLength });
    m_password->setOnChanged(
        [this](QString text) { m_bloc->add(LoginPasswordChangedEvent { text.trimmed() }); });
    m_login = new AuthButton(tr_("login_title").toUpper(), [this] { submit(); });
    m_forgot = new AuthButton(tr_("forgot_password").toUpper(), [this] {
        // The navigation callbacks in the services are optional; without `push` the button does
        // nothing.
        if (m_services.push)
            m_services.push(QStringLiteral("/reset_password"));
    });
    m_forgot->setBackgroundColor(QColor(Qt::transparent));
    m_forgot->setTextStyle(TextStyle { .size = 14, .weight = 600, .color = QColor(0x66, 0xA1, 0xFF) });
    rows->addWidget(m_email);
    rows->addSpacing(16);
    rows->addWidget(m_password);
    rows->addSpacing(16);
    rows->addWidget(m_login);
    rows->addSpacing(16);
    rows->addWidget(m_forgot);
    // Tab runs through e-mail, password, login and reset. The line edits are named, not their
    // wrappers, because they are what takes the keyboard focus.
    setTabOrder(m_email->lineEdit(), m_password->lineEdit());
    setTabOrder(m_password->lineEdit(), m_login);
    setTabOrder(m_login, m_forgot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    render(m_bloc->state());
    // The widgets are updated before react(), which may replace this page.
    m_bloc->listen(this, [this](const LoginState &state) {
        render(state);
        react(state);
    });
}

void LoginBody::submit()
{
    // This guard covers the button as well as the keys. The reference is to the bloc's own state,
    // so it is read before any event is added.
    const LoginState &state = m_bloc->state();
    if (state.status == SubmissionStatus::submitting)
        return;
    if (validateForm({ m_email, m_password })) {
        setFocus(Qt::OtherFocusReason);
        m_bloc->add(LoginDataSubmittedEvent {});
    } else if (!state.validationFailedOnce) {
        m_bloc->add(LoginValidationFailedEvent {});
    }
}

void LoginBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page opens ready for typing: the keys would otherwise go to whatever had the focus before,
    // such as the side bar, where Enter leaves the page.
    if (!m_shownOnce) {
        // Set once and never cleared, so showing the page again later leaves the focus where the
        // user put it.
        m_shownOnce = true;
        m_email->requestFocus();
    }
}

void LoginBody::keyPressEvent(QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. Key events arrive here when
    // the focused child has not accepted them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A submission in progress (or its queued start) ignores the key, repeats included.
        if (m_bloc->state().status != SubmissionStatus::submitting && !m_bloc->isBusy())
            submit();
        // The key is accepted even when nothing was submitted, which keeps it from travelling on
        // to the parent widgets.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LoginBody::render(const LoginState &state)
{
    const bool submitting = state.status == SubmissionStatus::submitting;
    for (AuthTextField *field : { m_email, m_password }) {
        field->setAutoValidate(state.validationFailedOnce);
        field->setFieldEnabled(!submitting);
    }
    // Non-empty input is enough to enable the button; the format is checked in submit(). A
    // password of spaces counts as empty, since edits are trimmed.
    m_login->setButtonEnabled(state.isEmailNotEmpty && state.isPasswordNotEmpty);
    m_login->setLoading(submitting);
}

void LoginBody::react(const LoginState &state)
{
    // A failed login arrives as submitting, failed, initial. The dialog opens at `failed`, and
    // `initial` merely updates `m_shownStatus`, so the next attempt can show its own dialog.
    if (state.status == m_shownStatus)
        return;
    m_shownStatus = state.status;
    if (state.status == SubmissionStatus::failed) {
        // The error and the e-mail are copied out of the state now, because the bloc clears the
        // error right after this one.
        AppErrorZone::runDetached(showFailure(this, state.errorType, state.email, m_services.replace));
        return;
    }
    if (state.status != SubmissionStatus::success)
        return;
    // The state holder has told the app state of the sign-in.
    if (m_services.closeAndReplace)
        m_services.closeAndReplace(QStringLiteral("/account"));
}
