/*
 * Shows the two stages as pages of one stacked widget, turning input into bloc events and bloc
 * states into widget changes. Typed text travels to the bloc and comes back as a state that sets
 * the button, the field and its error. The constructor renders the first password state itself and
 * then listens; later states go to renderPassword() or renderEmail() by the alternative they hold.
 * Dialogs and navigation must happen once per change of status, so both methods compare it with
 * m_shownStatus.
 */
#include "features/auth/change_email_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_page_column.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/change_email_bloc.h"
#include "features/auth/password_stage_form.h"

#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QCoro::Task<> showTaken(QPointer<ChangeEmailBody> body)
{
    if (!body)
        co_return;
    // Fetched before the dialog, because the body may be gone by the time it closes; the guarded
    // pointer then skips the focus.
    QPointer<AuthTextField> field = body->emailField();
    co_await showErrorDialog(body, authText("email_is_already_registered"),
                             authText("account_already_exists"));
    if (field)
        field->requestFocus();
}

// Takes a context of its own instead of the body, since renderEmail() pops the page before
// starting this.
QCoro::Task<> showChanged(QWidget *context)
{
    co_await showSuccessDialog(context, { MDButtonInfo { authText("ok_thanks"), true, {} } },
                               authText("your_email_has_been_changed"), authText("email_changed"));
}

} // namespace

ChangeEmailBody::ChangeEmailBody(ChangeEmailBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
    , m_stages(new QStackedWidget)
{
    // Lets a click on the empty area take the focus out of a text field.
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new AuthPageColumn(authText("change_email"), this);
    m_passwordForm = new PasswordStageForm([this](PasswordStageEvent event) {
        // The alternatives of PasswordStageEvent are also alternatives of ChangeEmailEvent, so
        // each can be added without translation.
        std::visit([this](auto stageEvent) { m_bloc->add(stageEvent); }, std::move(event));
    });
    m_emailForm = new QWidget;
    m_emailForm->setFocusPolicy(Qt::ClickFocus);
    m_email = new AuthTextField({ .title = QStringLiteral("Email:"),
                                  .hint = authText("enter_your_email_hint"),
                                  .type = AuthFieldType::email,
                                  .validator = [this](const QString &) -> std::optional<QString> {
                                      // Ignores the text passed in and answers from the bloc's
                                      // state, so the syntax rule is applied in one place. Outside
                                      // the e-mail stage the answer is an error.
                                      const auto *stage = std::get_if<EmailState>(&m_bloc->state());
                                      if (stage && stage->isEmailValid)
                                          return std::nullopt;
                                      return authText("enter_correct_email_error");
                                  } });
    m_email->setOnChanged([this](QString value) { m_bloc->add(CEEmailChangedEvent { value.trimmed() }); });
    m_change = new AuthButton(authText("change_email").toUpper(), [this] { submitEmail(); });
    auto *emailRows = new QVBoxLayout(m_emailForm);
    emailRows->setContentsMargins(0, 0, 0, 0);
    emailRows->setSpacing(0);
    emailRows->addWidget(m_email);
    emailRows->addSpacing(16);
    emailRows->addWidget(m_change);
    emailRows->addStretch(1);
    m_stages->addWidget(m_passwordForm);
    m_stages->addWidget(m_emailForm);
    column->rows()->addWidget(m_stages);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    // The bloc must still be in its password stage when the body is built; otherwise this get
    // throws.
    renderPassword(std::get<PasswordState>(m_bloc->state()));
    m_bloc->listen(this, [this](const ChangeEmailState &state) {
        if (const auto *password = std::get_if<PasswordState>(&state))
            renderPassword(*password);
        else
            renderEmail(std::get<EmailState>(state));
    });
}

bool ChangeEmailBody::showsEmailStage() const
{
    return m_stages->currentWidget() == m_emailForm;
}

void ChangeEmailBody::submitEmail()
{
    const auto *stage = std::get_if<EmailState>(&m_bloc->state());
    if (!stage)
        return;
    // On success the focus moves to the body, out of the field that is about to become read-only.
    // On failure only the first attempt is reported, since that already switches auto-validation
    // on for good.
    if (m_email->validate()) {
        setFocus(Qt::OtherFocusReason);
        m_bloc->add(CEEmailSubmittedEvent {});
    } else if (!stage->validationFailedOnce) {
        m_bloc->add(CEEmailValidationFailedEvent {});
    }
}

void ChangeEmailBody::renderPassword(const PasswordState &state)
{
    m_passwordForm->render(state);
    // Typing brings new states with an unchanged status; stopping here keeps them from repeating
    // the failure message or the verified event.
    if (int(state.status) == m_shownStatus)
        return;
    m_shownStatus = int(state.status);
    // Success shows nothing itself: the verified event makes the bloc emit an EmailState, which
    // arrives in renderEmail().
    if (state.status == SubmissionStatus::failed)
        m_passwordForm->showFailure(state.errorType);
    else if (state.status == SubmissionStatus::success)
        m_bloc->add(CEPasswordVerifiedEvent {});
}

void ChangeEmailBody::renderEmail(const EmailState &state)
{
    // The first e-mail state switches the page. The password stage ended on success, so the shown
    // status starts over at initial for the new stage.
    if (!m_emailStage) {
        m_emailStage = true;
        m_shownStatus = int(SubmissionStatus::initial);
        showEmailStage();
    }
    const bool submitting = state.status == SubmissionStatus::submitting;
    // Called for each state on purpose: once auto-validation is on, it runs the validator again
    // against the bloc's new isEmailValid.
    m_email->setAutoValidate(state.validationFailedOnce);
    m_email->setFieldEnabled(!submitting);
    // Depends on the text not being empty, not on it being valid, so pressing the button with a
    // malformed address can show the error.
    m_change->setButtonEnabled(state.isEmailNotEmpty);
    m_change->setLoading(submitting);
    if (int(state.status) == m_shownStatus)
        return;
    m_shownStatus = int(state.status);
    if (state.status == SubmissionStatus::failed) {
        if (state.errorType == ChangeEmailErrorType::thisEmailAlreadyExists)
            AppErrorZone::runDetached(showTaken(this));
        else
            AppErrorZone::runDetached(showNetworkErrorDialog(this));
        return;
    }
    if (state.status != SubmissionStatus::success)
        return;
    // Popping the page may destroy this body, so the callbacks needed afterwards are taken from a
    // local copy. For the same reason the address in `state` is used before the pop.
    const AuthDependencies services = m_services;
    // The address as it is stored now: lower-cased.
    if (AppBloc *appBloc = services.appBloc ? services.appBloc() : nullptr)
        appBloc->add(AppEvent::emailChanged(state.email.toLower()));
    if (services.pop)
        services.pop();
    AppErrorZone::runDetached(showChanged(services.mainContext ? services.mainContext() : nullptr));
}

void ChangeEmailBody::showEmailStage()
{
    // The opacity is 0 before the page becomes current, so the form does not flash fully visible
    // ahead of the fade.
    auto *effect = new QGraphicsOpacityEffect(m_emailForm);
    effect->setOpacity(0);
    m_emailForm->setGraphicsEffect(effect);
    m_stages->setCurrentWidget(m_emailForm);
    auto *fade = new QPropertyAnimation(effect, "opacity", m_emailForm);
    fade->setDuration(crossFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Without the effect afterwards the field draws its own focus frame again.
    connect(fade, &QPropertyAnimation::finished, m_emailForm,
            [form = m_emailForm] { form->setGraphicsEffect(nullptr); });
    // The animation deletes itself at its end, and clearing the effect in the finished handler
    // deletes the effect too.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
