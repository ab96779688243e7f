/*
 * Builds the settings list from the stored services on request; body() returns it typed, or null
 * when the content is no SettingsBody.
 */
#include "features/settings/settings_screen.h"

#include "features/settings/settings_body.h"

SettingsScreen::SettingsScreen(SettingsDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

SettingsBody *SettingsScreen::body() const
{
    return qobject_cast<SettingsBody *>(content());
}

QWidget *SettingsScreen::buildContent()
{
    return new SettingsBody(m_services);
}
