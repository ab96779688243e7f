/*
 * Builds the registration form and connects it to the bloc in both directions. Edits travel as
 * events to the bloc, and each state it reports goes first to `render`, which sets the widgets,
 * and then to `react`, which opens dialogs or navigates once per change of status. The validators
 * compare the passwords held in the bloc's state, not the text of the two fields. The dialogs run
 * as detached coroutines, so they hold guarded pointers or copies instead of relying on the page
 * staying open.
 */
#include "features/auth/registration_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_page_column.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/auth_validators.h"
#include "features/auth/registration_bloc.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shows the dialog that fits the error, waits until it is closed and then moves the focus to the
// field the user has to correct. Errors that no field can cure leave the focus alone.
QCoro::Task<> showFailure(QPointer<RegistrationBody> body, RegistrationErrorType error)
{
    if (!body)
        co_return;
    // Guarded because the page, and the field with it, may be destroyed while the dialog is
    // awaited.
    QPointer<AuthTextField> focusAfter;
    switch (error) {
    case RegistrationErrorType::userAlreadyExists:
    case RegistrationErrorType::emailAlreadyExists:
        focusAfter = body->emailField();
        co_await showErrorDialog(body, authText("email_is_already_registered"),
                                 authText("account_already_exists"));
        break;
    case RegistrationErrorType::passwordIsTooShort:
        focusAfter = body->password1Field();
        co_await showErrorDialog(body, authText("short_password_error"), authText("password_is_too_weak"));
        break;
    case RegistrationErrorType::credentialStoreUnavailable:
        co_await showErrorDialog(body, authText("system_keyring_required_msg"), authText("error_title"));
        break;
    // `networkError` ends here. `none` and `qv1AccountExists` do not arrive, since the bloc
    // reports both as a success.
    default:
        co_await showNetworkErrorDialog(body);
        break;
    }
    if (focusAfter)
        focusAfter->requestFocus();
}

QCoro::Task<> offerImport(QWidget *context, std::function<void(QString)> replace)
{
    // Captures `replace` by value, because the button may be pressed after the page that supplied
    // it is gone.
    const auto import = [replace] {
        if (replace)
            replace(QStringLiteral("/import_data"));
    };
    co_await showMessageDialog(context,
                               { MDButtonInfo { authText("import_old_data"), true, import },
                                 MDButtonInfo { authText("no_need_thanks"), true, {} } },
                               authText("qv1_account_found_message"), authText("qv1_account_found_title"));
}

} // namespace

RegistrationBody::RegistrationBody(RegistrationBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    // A click on the form beside the fields moves the focus to the form itself and so out of the
    // field being edited.
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new AuthPageColumn(authText("create_new_account_title"), this);
    QVBoxLayout *rows = column->rows();
    m_email = new AuthTextField({ .title = QStringLiteral("Email:"),
                                  .hint = authText("enter_your_email_hint"),
                                  .initialValue = m_bloc->state().email,
                                  .type = AuthFieldType::email,
                                  .validator = AuthValidators::email });
    // The bloc gets the cleaned text, not the typed one: " Ab " is stored as "ab". Input of blanks
    // alone counts as empty and keeps the button disabled.
    m_email->setOnChanged(
        [this](QString value) { m_bloc->add(RegistrationEmailChangedEvent { value.trimmed().toLower() }); });
    // Differing passwords mark the first field without a line; the second one says why.
    m_password1 = new AuthTextField({ .title = authText("password_title"),
                                      .hint = authText("enter_your_password_hint"),
                                      .type = AuthFieldType::password,
                                      .validator = [this](const QString &value) -> std::optional<QString> {
                                          // An empty string is still an error, while `nullopt`
                                          // means valid. With "abc" and "abd" in the state, this
                                          // field returns the empty string and the second field
                                          // the message.
                                          if (!m_bloc->state().isPasswordsEqual())
                                              return QString();
                                          return AuthValidators::passwordLength(value);
                                      } });
    // Both passwords are trimmed in the same way, so blanks around one of them do not make the two
    // differ.
    m_password1->setOnChanged(
        [this](QString value) { m_bloc->add(RegistrationPassword1ChangedEvent { value.trimmed() }); });
    m_password2 = new AuthTextField({ .hint = authText("enter_your_password_again_hint"),
                                      .type = AuthFieldType::password,
                                      .validator = [this](const QString &value) -> std::optional<QString> {
                                          if (!m_bloc->state().isPasswordsEqual())
                                              return authText("you_entered_different_passwords");
                                          // Reached only when the passwords match, so a mismatch
                                          // is reported ahead of a wrong length.
                                          return AuthValidators::passwordLength(value);
                                      } });
    m_password2->setOnChanged(
        [this](QString value) { m_bloc->add(RegistrationPassword2ChangedEvent { value.trimmed() }); });
    m_register = new AuthButton(authText("registration_title").toUpper(), [this] { submit(); });
    rows->addWidget(m_email);
    rows->addSpacing(16);
    rows->addWidget(m_password1);
    rows->addWidget(m_password2);
    rows->addSpacing(16);
    rows->addWidget(m_register);
    // `setTabOrder` needs both widgets in the same window. The fields are built without a parent,
    // so these calls come after the fields have joined the column.
    setTabOrder(m_email->lineEdit(), m_password1->lineEdit());
    setTabOrder(m_password1->lineEdit(), m_password2->lineEdit());
    setTabOrder(m_password2->lineEdit(), m_register);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    // Draws the state the bloc already holds, including an e-mail the page was opened with; the
    // listener below takes care of later ones.
    render(m_bloc->state());
    m_bloc->listen(this, [this](const RegistrationState &state) {
        render(state);
        react(state);
    });
}

// Submits only when the three fields pass validation. The first failed attempt is recorded in the
// state, which turns on automatic validation; later failed attempts add no event.
void RegistrationBody::submit()
{
    const RegistrationState &state = m_bloc->state();
    if (validateForm({ m_email, m_password1, m_password2 })) {
        // Takes the focus out of the fields before `render` disables them for the request.
        setFocus(Qt::OtherFocusReason);
        m_bloc->add(RegistrationDataSubmittedEvent {});
    } else if (!state.validationFailedOnce) {
        m_bloc->add(RegistrationValidationFailedEvent {});
    }
}

// Sets the widgets from the state alone and keeps nothing between calls, so it may run for every
// state, however small the change.
void RegistrationBody::render(const RegistrationState &state)
{
    const bool submitting = state.status == SubmissionStatus::submitting;
    for (AuthTextField *field : { m_email, m_password1, m_password2 }) {
        field->setAutoValidate(state.validationFailedOnce);
        field->setFieldEnabled(!submitting);
    }
    // Asks only for non-empty input. Differing or short passwords leave the button enabled, so
    // that pressing it can show what is wrong.
    m_register->setButtonEnabled(state.isEmailNotEmpty && state.isPassword1NotEmpty &&
                                 state.isPassword2NotEmpty);
    m_register->setLoading(submitting);
}

// Acts on a change of status, not on every state. Typing emits states with an unchanged status,
// and without the comparison each of them could repeat a dialog or a navigation.
void RegistrationBody::react(const RegistrationState &state)
{
    if (state.status == m_shownStatus)
        return;
    // Stored before acting. A failed attempt passes through `submitting`, `failed` and `initial`,
    // so a second failure is again a change and shows its dialog.
    m_shownStatus = state.status;
    if (state.status == SubmissionStatus::failed) {
        // The error is passed by value, because the bloc resets it to `none` in the state that
        // follows at once.
        AppErrorZone::runDetached(showFailure(this, state.errorType));
        return;
    }
    if (state.status != SubmissionStatus::success)
        return;
    // Read before navigating, since `state` is a reference that may not survive the closing of the
    // page.
    const bool offer = state.showImportOldData;
    // The offer outlives this page: it is shown over the main navigator once the page is gone.
    const AuthDependencies services = m_services;
    if (services.closeAndReplace)
        services.closeAndReplace(QStringLiteral("/account"));
    if (offer)
        AppErrorZone::runDetached(
            offerImport(services.mainContext ? services.mainContext() : nullptr, services.replace));
}
