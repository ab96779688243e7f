/*
 * Builds the sync page and ties its widgets to two blocs. The page's own bloc, created together
 * with the content, drives the switch: a change made while signed in becomes a toggle event, and
 * each state it reports sets the switch again. The application's bloc, when there is one, supplies
 * the date for the label under the switch.
 */
#include "features/settings/sync_settings_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/desktop/d_status_bar.h"
#include "core/presentation/widgets/settings/settings_hint_section.h"
#include "core/presentation/widgets/settings/toggle_switcher.h"
#include "features/settings/settings_column.h"
#include "features/settings/sync_settings_bloc.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

SyncSettingsScreen::SyncSettingsScreen(SettingsDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

SyncSettingsScreen::~SyncSettingsScreen()
{
    // Null as long as buildContent has not run, so a screen that was never built has nothing to
    // close.
    if (m_bloc)
        m_bloc->close();
}

QWidget *SyncSettingsScreen::buildContent()
{
    // Created before the switch, whose callback reads its state. Without a runner it gets null and
    // reports signed out.
    m_bloc = new SyncSettingsBloc(m_services.syncRunner ? m_services.syncRunner->shared() : nullptr,
                                  m_services.syncConfig, this);
    auto *column = new SettingsColumn(438, translate(QStringLiteral("sync_title")));
    QVBoxLayout *rows = column->rows();
    rows->addSpacing(12);
    // Starts off; the stored value arrives with the answer to the data request below.
    m_switch = new ToggleSwitcher(translate(QStringLiteral("sync_title")), false, [this](bool value) {
        // Signed out, no toggle event is sent, so the stored setting stays as it was.
        if (m_bloc->state().isAuthorized) {
            m_bloc->add(SyncSettingsToggleEvent { value });
            return;
        }
        // Signing in comes first; going back from there does not return here.
        if (m_services.replace)
            m_services.replace(QStringLiteral("/your_account"));
    });
    rows->addWidget(m_switch);
    rows->addSpacing(24);
    m_lastSynced = new QLabel;
    QFont bold = m_lastSynced->font();
    bold.setPixelSize(14);
    bold.setBold(true);
    m_lastSynced->setFont(bold);
    QPalette accent = m_lastSynced->palette();
    accent.setColor(QPalette::WindowText, QColor(0x66, 0xA1, 0xFF));
    m_lastSynced->setPalette(accent);
    rows->addWidget(m_lastSynced);
    rows->addSpacing(24);
    rows->addWidget(new SettingsHintSection(translate(QStringLiteral("sync_settings")),
                                            translate(QStringLiteral("sync_description"))));

    m_bloc->listen(this, [this](const SyncSettingsState &state) { m_switch->setValue(state.isEnabled); });
    // Asked once the listener is there: an answer that needs no waiting is not missed.
    m_bloc->add(SyncSettingsRequestDataEvent {});
    AppBloc *appBloc = m_services.appBloc ? m_services.appBloc() : nullptr;
    const auto showLastSynced = [this](const std::optional<QDateTime> &date) {
        m_lastSynced->setText(DStatusBar::statusText(false, date, *m_services.deviceSettings));
    };
    // Fills the label from the state already there, or without a date when there is no AppBloc;
    // the listener below then follows later changes.
    showLastSynced(appBloc ? appBloc->state().lastSyncDate : std::nullopt);
    if (appBloc)
        appBloc->listen(this,
                        [showLastSynced](const AppState &state) { showLastSynced(state.lastSyncDate); });
    return column;
}
