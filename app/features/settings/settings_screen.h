#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/settings/settings_services.h"

class SettingsBody;

// "/settings": the settings list in the desktop panel.
class SettingsScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit SettingsScreen(SettingsServices services, QWidget *parent = nullptr);

    SettingsBody *body() const;

protected:
    QWidget *buildContent() override;

private:
    SettingsServices m_services;
};
