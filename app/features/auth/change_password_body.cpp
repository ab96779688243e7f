/*
 * Shows the two stages of a password change on one page and turns input into bloc events. Each
 * state the bloc emits comes back through one listener to renderPassword or renderForm, which
 * redraw the fields and react when the status changes. A verified current password makes
 * renderPassword ask the bloc for the second stage, and the first form state fades that stage in.
 * A successful change closes the page before its message is shown.
 */
#include "features/auth/change_password_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_page_column.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/auth_validators.h"
#include "features/auth/change_password_bloc.h"
#include "features/auth/password_stage_form.h"

#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The pointers are QPointers held by value because the page can be destroyed while the dialog is
// open; the focus goes back to the first field only if that field still exists.
QCoro::Task<> showTooWeak(QPointer<ChangePasswordBody> body)
{
    if (!body)
        co_return;
    QPointer<AuthTextField> field = body->password1Field();
    co_await showErrorDialog(body, authText("short_password_error"), authText("password_is_too_weak"));
    if (field)
        field->requestFocus();
}

QCoro::Task<> showPasswordChanged(QWidget *context)
{
    co_await showSuccessDialog(context, { MDButtonInfo { authText("ok_thanks"), true, {} } },
                               authText("your_password_has_been_changed"), authText("password_changed"));
}

} // namespace

ChangePasswordBody::ChangePasswordBody(ChangePasswordBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
    , m_stages(new QStackedWidget)
{
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new AuthPageColumn(authText("change_password"), this);
    // The stage form reports a variant of its own; std::visit unpacks it so that the event it
    // holds can convert to ChangePasswordEvent.
    m_passwordForm = new PasswordStageForm([this](PasswordStageEvent event) {
        std::visit([this](auto stageEvent) { m_bloc->add(stageEvent); }, std::move(event));
    });
    // Looks the state up at each call, so the validators compare the passwords the bloc holds now.
    // The result is null while the current password is still being asked for.
    const auto form = [this]() -> const ChangePasswordFormState * {
        return std::get_if<ChangePasswordFormState>(&m_bloc->state());
    };
    m_form = new QWidget;
    m_form->setFocusPolicy(Qt::ClickFocus);
    // Differing passwords mark the first field without a line; the second one says why.
    m_password1 = new AuthTextField({ .title = authText("enter_new_password"),
                                      .hint = authText("enter_new_password_hint"),
                                      .type = AuthFieldType::password,
                                      .validator = [form](const QString &value) -> std::optional<QString> {
                                          if (form() && !form()->isPasswordsEqual())
                                              return QString();
                                          return AuthValidators::passwordLength(value);
                                      } });
    m_password1->setOnChanged(
        [this](QString value) { m_bloc->add(ChangePasswordPassword1ChangedEvent { value.trimmed() }); });
    m_password2 = new AuthTextField({ .hint = authText("enter_your_password_again_hint"),
                                      .type = AuthFieldType::password,
                                      .validator = [form](const QString &value) -> std::optional<QString> {
                                          // The match is tested before the length, so two
                                          // different passwords that are both too short are first
                                          // reported as different.
                                          if (form() && !form()->isPasswordsEqual())
                                              return authText("you_entered_different_passwords");
                                          return AuthValidators::passwordLength(value);
                                      } });
    m_password2->setOnChanged(
        [this](QString value) { m_bloc->add(ChangePasswordPassword2ChangedEvent { value.trimmed() }); });
    m_change = new AuthButton(authText("change_password").toUpper(), [this] { submit(); });
    auto *rows = new QVBoxLayout(m_form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(m_password1);
    rows->addWidget(m_password2);
    rows->addSpacing(16);
    rows->addWidget(m_change);
    rows->addStretch(1);
    // Done once both fields sit in m_form, because setTabOrder needs widgets of the same window.
    setTabOrder(m_password1->lineEdit(), m_password2->lineEdit());
    setTabOrder(m_password2->lineEdit(), m_change);
    m_stages->addWidget(m_passwordForm);
    m_stages->addWidget(m_form);
    column->rows()->addWidget(m_stages);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    // Draws the state the bloc already has. std::get throws std::bad_variant_access unless that is
    // a PasswordState, so the body must be built while the bloc is at its first stage.
    renderPassword(std::get<PasswordState>(m_bloc->state()));
    m_bloc->listen(this, [this](const ChangePasswordState &state) {
        if (const auto *password = std::get_if<PasswordState>(&state))
            renderPassword(*password);
        else
            renderForm(std::get<ChangePasswordFormState>(state));
    });
}

bool ChangePasswordBody::showsNewPasswordStage() const
{
    return m_stages->currentWidget() == m_form;
}

void ChangePasswordBody::submit()
{
    const auto *state = std::get_if<ChangePasswordFormState>(&m_bloc->state());
    if (!state)
        return;
    // The first failed check is recorded in the state, and renderForm then has the fields validate
    // themselves; further failures add no event while that flag is set.
    if (validateForm({ m_password1, m_password2 })) {
        // Moves the focus to the page itself, away from the fields that renderForm disables while
        // submitting.
        setFocus(Qt::OtherFocusReason);
        m_bloc->add(ChangePasswordDataSubmittedEvent {});
    } else if (!state->validationFailedOnce) {
        m_bloc->add(ChangePasswordValidationFailedEvent {});
    }
}

void ChangePasswordBody::renderPassword(const PasswordState &state)
{
    m_passwordForm->render(state);
    // A state that keeps the status already handled must not open the dialog or add the verified
    // event a second time.
    if (int(state.status) == m_shownStatus)
        return;
    // Stored before the reaction, so that a state emitted in response is compared with the new
    // status.
    m_shownStatus = int(state.status);
    if (state.status == SubmissionStatus::failed)
        m_passwordForm->showFailure(state.errorType);
    else if (state.status == SubmissionStatus::success)
        m_bloc->add(ChangePasswordVerifiedEvent {});
}

void ChangePasswordBody::renderForm(const ChangePasswordFormState &state)
{
    // The first form state switches the page, once. The remembered status starts again here
    // because until now it described the password stage.
    if (!m_formStage) {
        m_formStage = true;
        m_shownStatus = int(SubmissionStatus::initial);
        showFormStage();
    }
    const bool submitting = state.status == SubmissionStatus::submitting;
    for (AuthTextField *field : { m_password1, m_password2 }) {
        field->setAutoValidate(state.validationFailedOnce);
        field->setFieldEnabled(!submitting);
    }
    // Two non-empty passwords are enough to enable the button; length and equality are checked in
    // submit.
    m_change->setButtonEnabled(state.isPassword1NotEmpty && state.isPassword2NotEmpty);
    m_change->setLoading(submitting);
    if (int(state.status) == m_shownStatus)
        return;
    m_shownStatus = int(state.status);
    if (state.status == SubmissionStatus::failed) {
        if (state.errorType == ChangePasswordErrorType::passwordIsTooShort)
            AppErrorZone::runDetached(showTooWeak(this));
        else if (state.errorType == ChangePasswordErrorType::networkError)
            AppErrorZone::runDetached(showNetworkErrorDialog(this));
        return;
    }
    if (state.status != SubmissionStatus::success)
        return;
    // A local copy, because pop may destroy this body together with m_services while the callbacks
    // are still needed.
    const AuthDependencies services = m_services;
    if (services.pop)
        services.pop();
    // This follows pop, so the message hangs on the main context and not on the closed page;
    // without such a context the parent is null.
    AppErrorZone::runDetached(showPasswordChanged(services.mainContext ? services.mainContext() : nullptr));
}

void ChangePasswordBody::showFormStage()
{
    auto *effect = new QGraphicsOpacityEffect(m_form);
    // Opacity is 0 before the page is switched, so the form does not flash up in full ahead of the
    // fade.
    effect->setOpacity(0);
    m_form->setGraphicsEffect(effect);
    m_stages->setCurrentWidget(m_form);
    auto *fade = new QPropertyAnimation(effect, "opacity", m_form);
    fade->setDuration(crossFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The widget owns its effect, so setting null deletes it and the form is painted directly
    // again. The animation deletes itself when it stops.
    connect(fade, &QPropertyAnimation::finished, m_form,
            [form = m_form] { form->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
