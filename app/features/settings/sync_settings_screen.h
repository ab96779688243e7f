#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/settings/settings_dependencies.h"

class QLabel;
class SyncSettingsBloc;
class ToggleSwitcher;

// "/sync_settings": the synchronisation switch, when the last synchronisation ran, and what it
// does. Signed out, the switch leads to the account entry instead.
class SyncSettingsScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit SyncSettingsScreen(SettingsDependencies services, QWidget *parent = nullptr);
    ~SyncSettingsScreen() override;

    SyncSettingsBloc *bloc() const { return m_bloc; }
    ToggleSwitcher *syncSwitch() const { return m_switch; }
    QLabel *lastSyncedLabel() const { return m_lastSynced; }

protected:
    QWidget *buildContent() override;

private:
    SettingsDependencies m_services;
    SyncSettingsBloc *m_bloc = nullptr;
    ToggleSwitcher *m_switch = nullptr;
    QLabel *m_lastSynced = nullptr;
};
