#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/settings/settings_dependencies.h"

class DataDisplayOptionsBloc;
class SegmentedSwitcher;
class ToggleSwitcher;

// "/data_display_options_settings": seven switches of what the lists show and the first day of
// the week.
class DataDisplayOptionsScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    // How long after a choice of the first day of the week the application-wide state re-reads it.
    static constexpr int firstDayEventDelayMs = 200;

    explicit DataDisplayOptionsScreen(SettingsDependencies services, QWidget *parent = nullptr);
    ~DataDisplayOptionsScreen() override;

    DataDisplayOptionsBloc *bloc() const { return m_bloc; }
    QList<ToggleSwitcher *> toggles() const { return m_toggles; }
    SegmentedSwitcher *firstDayRow() const { return m_firstDay; }

protected:
    QWidget *buildContent() override;
    bool useScrollView() const override { return true; }

private:
    void chooseFirstDay(const QString &value);

    SettingsDependencies m_services;
    DataDisplayOptionsBloc *m_bloc = nullptr;
    QList<ToggleSwitcher *> m_toggles;
    SegmentedSwitcher *m_firstDay = nullptr;
};
