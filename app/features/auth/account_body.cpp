/*
 * Lays out the account menu and carries a logout from the tap to the closing of the page. Two
 * sources feed the widgets: the application state supplies the e-mail and the sync flag, the
 * account state the progress of the logout. A tap opens a confirmation, whose accept button sends
 * the event to the bloc; the resulting states come back through the listener, which first redraws
 * the button and then acts on the outcome.
 */
#include "features/auth/account_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/settings/settings_action_item.h"
#include "core/presentation/widgets/settings/settings_container.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/auth/account_bloc.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_text.h"
#include "features/auth/auth_text_field.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// The card of the account rows: rounded corners of 16 on the settings row background.
class RowsCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The colour is looked up at each paint, so a repaint is enough to pick up a changed theme.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SettingsContainer::backgroundColor(ui::isDarkMode(this)));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

} // namespace

// The bloc must not be null, as its state is read here. The label and the logout button have to
// exist before the first render calls at the end, which write to both.
AccountBody::AccountBody(AccountBloc *bloc, AuthDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    auto *column = new QWidget(this);
    column->setFixedWidth(438);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(0);
    auto *title = new ShrinkingLabel(authText("your_account_title"), TextStyle { .size = 32, .weight = 700 },
                                     12, column);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->addWidget(title);
    rows->addSpacing(24);

    m_email = new QLabel(column);
    QFont bold = m_email->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    m_email->setFont(bold);
    m_email->setMinimumHeight(52);
    m_email->setContentsMargins(16, 0, 16, 0);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ThemeHolder::follow(m_email, [this] {
        const QString sheet = QStringLiteral("QLabel { background: %1; border-radius: 12px; }")
                                  .arg(AuthTextField::fillColor(ui::isDarkMode(m_email)).name());
        // Setting a style sheet makes Qt restyle the label, so it is done only when the text
        // really differs.
        if (m_email->styleSheet() != sheet)
            m_email->setStyleSheet(sheet);
    });
    rows->addWidget(m_email);
    rows->addSpacing(56);

    m_logout = new AuthButton(
        authText("logout_title").toUpper(), [this] { confirmLogout(); }, column);
    rows->addWidget(m_logout);
    rows->addSpacing(56);

    auto *card = new RowsCard(column);
    auto *cardRows = new QVBoxLayout(card);
    cardRows->setContentsMargins(0, 4, 0, 4);
    cardRows->setSpacing(0);
    const std::pair<const char *, QString> entries[] = {
        { "change_password", QStringLiteral("/change_password") },
        { "change_email", QStringLiteral("/change_email") },
        { "delete_account", QStringLiteral("/delete_account") },
        { "import_data_from_qv1_title", QStringLiteral("/import_data") },
    };
    for (const auto &[key, location] : entries) {
        // The list is still empty at the first entry, so dividers fall only between rows: four
        // rows get three.
        if (!m_rows.isEmpty())
            cardRows->addWidget(new HDivider(card));
        // The location is copied into the callback because the table of entries is gone once the
        // constructor returns.
        auto *row = new SettingsActionItem(
            authText(key),
            [this, location = location] {
                if (m_services.push)
                    m_services.push(location);
            },
            card);
        m_rows.append(row);
        cardRows->addWidget(row);
    }
    rows->addWidget(card);
    rows->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);
    layout->addStretch(1);

    // Without an application state holder the label and the sync flag come from a default state,
    // and no later updates follow.
    if (AppBloc *appBloc = m_services.appBloc ? m_services.appBloc() : nullptr) {
        renderApp(appBloc->state());
        appBloc->listen(this, [this](const AppState &state) { renderApp(state); });
    } else {
        renderApp(AppState {});
    }
    // The state found at construction is only drawn; outcomes are acted on in the listener.
    renderAccount(m_bloc->state());
    m_bloc->listen(this, [this](const AccountState &state) {
        renderAccount(state);
        react(state);
    });
}

// Returns at once, as the dialog runs detached; the logout starts only from its accept button.
// That callback holds a guarded pointer to the bloc and not the widget, so accepting after the
// bloc is gone does nothing.
void AccountBody::confirmLogout()
{
    const auto logout = [bloc = QPointer<AccountBloc>(m_bloc)] {
        if (bloc)
            bloc->add(AccountLogoutEvent {});
    };
    AppErrorZone::runDetached(showInfoDialog(this,
                                             { MDButtonInfo { authText("logout_accept_title"), true, logout },
                                               MDButtonInfo { authText("cancel_title"), false, {} } },
                                             authText("logout_question"), authText("logout_title")));
}

// The sync flag is stored because account state changes need it too. Ending with the account
// render lets a sync that starts or stops update the button at once.
void AccountBody::renderApp(const AppState &state)
{
    m_email->setText(state.email.value_or(QString()));
    m_syncActive = state.isSyncActive;
    renderAccount(m_bloc->state());
}

// A running sync disables the button, while a running logout shows it as loading; the two are set
// independently, so either can change without resetting the other.
void AccountBody::renderAccount(const AccountState &state)
{
    m_logout->setButtonEnabled(!m_syncActive);
    m_logout->setLoading(state.status == LogoutStatus::inProgress);
}

// Acts on the two outcomes only; in progress and none pass without effect. A failure shows an
// error and leaves the page open.
void AccountBody::react(const AccountState &state)
{
    if (state.status == LogoutStatus::failed) {
        AppErrorZone::runDetached(
            showErrorDialog(this, authText("logout_error_message"), authText("logout_error_title")));
        return;
    }
    if (state.status != LogoutStatus::success)
        return;
    if (AppBloc *appBloc = m_services.appBloc ? m_services.appBloc() : nullptr)
        appBloc->add(AppEvent::logout(false));
    if (m_services.reloadActiveTiming)
        m_services.reloadActiveTiming();
    // Comes last because it removes the page this widget belongs to.
    if (m_services.pop)
        m_services.pop();
}
