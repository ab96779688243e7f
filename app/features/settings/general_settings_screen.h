/*
 * Declares the general settings page and gives access to its bloc and rows. These pointers are
 * null until buildContent has run, so a caller needs the content built before using them.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/settings/settings_dependencies.h"

class GeneralSettingsBloc;
class SettingsItemField;
class ToggleSwitcher;

// "/general_settings": the default start and end times, the action sounds and the way to the
// interface language.
class GeneralSettingsScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit GeneralSettingsScreen(SettingsDependencies services, QWidget *parent = nullptr);
    ~GeneralSettingsScreen() override;

    GeneralSettingsBloc *bloc() const { return m_bloc; }
    SettingsItemField *startRow() const { return m_start; }
    SettingsItemField *endRow() const { return m_end; }
    ToggleSwitcher *soundsRow() const { return m_sounds; }

protected:
    QWidget *buildContent() override;
    bool useScrollView() const override { return true; }

private:
    // Kept for the page's lifetime, because the row callbacks and the state listener read it long
    // after construction.
    SettingsDependencies m_services;
    // Created in buildContent as a child of the page, which therefore deletes it.
    GeneralSettingsBloc *m_bloc = nullptr;
    SettingsItemField *m_start = nullptr;
    SettingsItemField *m_end = nullptr;
    ToggleSwitcher *m_sounds = nullptr;
};
