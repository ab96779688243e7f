#pragma once

#include "core/domain/settings/theme_mode_store.h"

#include <QtCore/QString>

// Keeps the theme mode in the preferences store under `AppSettingKeys::themeMode`.
class PreferencesThemeModeStore : public ThemeModeStore
{
public:
    // `preferencesFile` defaults to the application's preferences file.
    explicit PreferencesThemeModeStore(QString preferencesFile = {});

    // None also when the stored text is not a mode.
    QCoro::Task<std::optional<ThemeMode>> savedThemeMode() override;
    QCoro::Task<> setThemeMode(ThemeMode mode) override;

private:
    QString m_preferencesFile;
};
