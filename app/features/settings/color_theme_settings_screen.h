#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/settings/settings_dependencies.h"

class ColorThemeSettingsBloc;

// "/color_theme_settings": dark, light or following the operating system.
class ColorThemeSettingsScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit ColorThemeSettingsScreen(SettingsDependencies services, QWidget *parent = nullptr);
    ~ColorThemeSettingsScreen() override;

    ColorThemeSettingsBloc *bloc() const { return m_bloc; }
    // The items in the order dark, light, system.
    QList<QWidget *> items() const { return m_items; }
    void choose(ThemeMode mode);

protected:
    QWidget *buildContent() override;
    bool useScrollView() const override { return true; }

private:
    SettingsDependencies m_services;
    ColorThemeSettingsBloc *m_bloc = nullptr;
    QList<QWidget *> m_items;
};
