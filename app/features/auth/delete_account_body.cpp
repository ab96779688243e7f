/*
 * Shows the deletion form and carries out what follows from its result. Edits and the button add
 * events to the bloc; each state it emits is first rendered and then passed to react, which acts
 * only on a change of status. A failure opens a dialog, and a success signs the application out
 * and leaves for the login page.
 */
#include "features/auth/delete_account_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_page_column.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/auth_validators.h"
#include "features/auth/delete_account_bloc.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Only a wrong password sends the user back to the field; any other error gets the network dialog.
// The QPointers cover a page destroyed while the dialog is open.
QCoro::Task<> showFailure(QPointer<DeleteAccountBody> body, VerifyPasswordErrorType error)
{
    if (!body)
        co_return;
    if (error != VerifyPasswordErrorType::incorrectPassword) {
        co_await showNetworkErrorDialog(body);
        co_return;
    }
    QPointer<AuthTextField> field = body->passwordField();
    co_await showErrorDialog(body, authText("password_not_correct_msg"),
                             authText("password_not_correct_title"));
    if (field)
        field->requestFocus();
}

} // namespace

DeleteAccountBody::DeleteAccountBody(DeleteAccountBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new AuthPageColumn(authText("delete_account"), this);
    m_password = new AuthTextField({ .title = authText("delete_account_question"),
                                     .hint = authText("enter_your_password_hint"),
                                     .type = AuthFieldType::password,
                                     .validator = AuthValidators::passwordLength });
    // The bloc gets the password without white space at its ends, so a text of spaces alone counts
    // as empty and leaves the button disabled.
    m_password->setOnChanged(
        [this](QString value) { m_bloc->add(DeleteAccountPasswordChangedEvent { value.trimmed() }); });
    m_delete = new AuthButton(authText("delete_account").toUpper(), [this] { submit(); });
    column->rows()->addWidget(m_password);
    column->rows()->addSpacing(32);
    column->rows()->addWidget(m_delete);
    setTabOrder(m_password->lineEdit(), m_delete);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    render(m_bloc->state());
    m_bloc->listen(this, [this](const DeleteAccountState &state) {
        // Rendering comes first, so on a failure the field is enabled again before the dialog
        // tries to return the focus to it.
        render(state);
        react(state);
    });
}

void DeleteAccountBody::submit()
{
    if (m_password->validate()) {
        // Takes the focus off the field, which is disabled while the deletion runs.
        setFocus(Qt::OtherFocusReason);
        m_bloc->add(DeleteAccountDataSubmittedEvent {});
    } else if (!m_bloc->state().validationFailedOnce) {
        // Turns on validation by the field itself through the state; needed only once until a
        // submission clears the flag.
        m_bloc->add(DeleteAccountValidationFailedEvent {});
    }
}

void DeleteAccountBody::render(const DeleteAccountState &state)
{
    const bool busy = state.status == DeleteAccountStatus::inProgress;
    m_password->setAutoValidate(state.validationFailedOnce);
    m_password->setFieldEnabled(!busy);
    m_delete->setButtonEnabled(state.isPasswordNotEmpty);
    m_delete->setLoading(busy);
}

void DeleteAccountBody::react(const DeleteAccountState &state)
{
    // A failed attempt arrives as inProgress (1), failed (3) and none (0). The dialog opens at 3,
    // and the return to 0 lets edits pass without a reaction.
    if (int(state.status) == m_shownStatus)
        return;
    m_shownStatus = int(state.status);
    if (state.status == DeleteAccountStatus::failed) {
        AppErrorZone::runDetached(showFailure(this, state.errorType));
        return;
    }
    if (state.status != DeleteAccountStatus::success)
        return;
    // Signed out like the account menu's logout: the app state forgets the e-mail.
    const AuthDependencies services = m_services;
    // Each callback is optional; a missing one skips its own step and leaves the others to run.
    if (AppBloc *appBloc = services.appBloc ? services.appBloc() : nullptr)
        appBloc->add(AppEvent::logout(false));
    if (services.reloadActiveTiming)
        services.reloadActiveTiming();
    // Navigation comes last and uses the local copy, because it may destroy this body and
    // m_services with it.
    if (services.go)
        services.go(QStringLiteral("/login"));
}
