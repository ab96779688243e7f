/*
 * Builds the import form and ties it to an ImportDataBloc. Edits and the button turn into events
 * for the bloc, and each state it hands back goes first to render(), which sets the widgets, and
 * then to react(), which opens a dialog when the status has changed. The dialogs run in a detached
 * coroutine that may outlast the form, so it holds guarded pointers.
 */
#include "features/auth/import_data_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_page_column.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/auth_validators.h"
#include "features/auth/import_data_bloc.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// The parameters are taken by value because they live on in the coroutine while a dialog is open.
// The QPointer turns null if the form is destroyed.
QCoro::Task<> showOutcome(QPointer<ImportDataBody> body, SubmissionStatus status, ImportDataErrorType error)
{
    if (!body)
        co_return;
    if (status == SubmissionStatus::success) {
        MessageDialogOptions options;
        options.titleColor = ui::appColors(body).accentColor;
        options.messageAlign = Qt::AlignLeading;
        co_await showMessageDialog(body, { MDButtonInfo { authText("ok_thanks"), true, {} } },
                                   authText("import_started_message"), authText("import_started_title"),
                                   options);
        co_return;
    }
    // The field is fetched before the dialog is awaited, so nothing after the wait goes through
    // `body`. If the field is destroyed meanwhile, this pointer is null and the focus step is
    // skipped. It also stays null for errors that belong to neither field.
    QPointer<AuthTextField> focusAfter;
    switch (error) {
    case ImportDataErrorType::incorrectEmail:
        focusAfter = body->emailField();
        co_await showErrorDialog(body, authText("email_not_registered_msg"),
                                 authText("email_not_registered_title"));
        break;
    case ImportDataErrorType::incorrectPassword:
        focusAfter = body->passwordField();
        co_await showErrorDialog(body, authText("password_not_correct_msg"),
                                 authText("password_not_correct_title"));
        break;
    case ImportDataErrorType::importRefused:
        co_await showErrorDialog(body, authText("import_refused_message"), authText("import_refused_title"));
        break;
    default:
        co_await showNetworkErrorDialog(body);
        break;
    }
    if (focusAfter)
        focusAfter->requestFocus();
}

} // namespace

ImportDataBody::ImportDataBody(ImportDataBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    // A click on an empty part of the form takes the focus out of the fields, while Tab does not
    // stop on the form itself.
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new AuthPageColumn(authText("import_data_from_qv1_title"), this);
    QVBoxLayout *rows = column->rows();
    auto *explanation = new QLabel(authText("import_data_from_qv1_message"));
    QFont bold = explanation->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    explanation->setFont(bold);
    explanation->setWordWrap(true);
    rows->addWidget(explanation);
    rows->addSpacing(48);
    m_email = new AuthTextField({ .title = QStringLiteral("Email:"),
                                  .hint = authText("enter_your_email_hint"),
                                  .type = AuthFieldType::email,
                                  .validator = AuthValidators::email });
    m_email->setOnChanged(
        [this](QString value) { m_bloc->add(ImportDataEmailChangedEvent { value.trimmed() }); });
    m_password = new AuthTextField({ .title = authText("password_title"),
                                     .hint = authText("enter_your_password_hint"),
                                     .type = AuthFieldType::password,
                                     .validator = AuthValidators::passwordLength });
    m_password->setOnChanged(
        [this](QString value) { m_bloc->add(ImportDataPasswordChangedEvent { value.trimmed() }); });
    m_import = new AuthButton(authText("import_old_data").toUpper(), [this] { submit(); });
    rows->addWidget(m_email);
    rows->addSpacing(16);
    rows->addWidget(m_password);
    rows->addSpacing(16);
    rows->addWidget(m_import);
    // The order is chained over the inner line edits: e-mail, password, button. It is set after
    // the rows are filled, since setTabOrder() needs both widgets in the same window.
    setTabOrder(m_email->lineEdit(), m_password->lineEdit());
    setTabOrder(m_password->lineEdit(), m_import);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    // The first state is drawn directly, without react(), so building the form opens no dialog.
    render(m_bloc->state());
    m_bloc->listen(this, [this](const ImportDataState &state) {
        render(state);
        react(state);
    });
}

void ImportDataBody::submit()
{
    // A failed validation is reported to the bloc only while its state does not have
    // `validationFailedOnce` yet, as later reports would change nothing in render().
    if (validateForm({ m_email, m_password })) {
        // The focus leaves the fields before the submitting state disables them.
        setFocus(Qt::OtherFocusReason);
        m_bloc->add(ImportDataDataSubmittedEvent {});
    } else if (!m_bloc->state().validationFailedOnce) {
        m_bloc->add(ImportDataValidationFailedEvent {});
    }
}

void ImportDataBody::render(const ImportDataState &state)
{
    const bool submitting = state.status == SubmissionStatus::submitting;
    for (AuthTextField *field : { m_email, m_password }) {
        field->setAutoValidate(state.validationFailedOnce);
        field->setFieldEnabled(!submitting);
    }
    // The button needs both fields to be non-empty, not valid. A malformed address can therefore
    // still be submitted, and submit() is where it gets stopped.
    m_import->setButtonEnabled(state.isEmailNotEmpty && state.isPasswordNotEmpty);
    m_import->setLoading(submitting);
}

void ImportDataBody::react(const ImportDataState &state)
{
    // States also arrive for plain edits, so the status is compared with the last one handled. For
    // submitting, failed, failed, one dialog opens; another needs a different status in between.
    if (state.status == m_shownStatus)
        return;
    m_shownStatus = state.status;
    if (state.status == SubmissionStatus::failed || state.status == SubmissionStatus::success)
        AppErrorZone::runDetached(showOutcome(this, state.status, state.errorType));
}
