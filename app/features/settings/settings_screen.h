/*
 * Declares a panel screen that keeps the service bundle as a member, so that buildContent can hand
 * it to the list after construction.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/settings/settings_dependencies.h"

class SettingsBody;

// "/settings": the settings list in the desktop panel.
class SettingsScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit SettingsScreen(SettingsDependencies services, QWidget *parent = nullptr);

    SettingsBody *body() const;

protected:
    QWidget *buildContent() override;

private:
    SettingsDependencies m_services;
};
