/*
 * Loads and saves the theme mode through the shared preferences store, which it opens anew in both
 * calls and does not keep as a member. While another holder keeps that store alive, opening
 * returns the same instance.
 */
#include "core/data/settings/preferences_theme_mode_store.h"

#include "core/data/settings/preferences_store.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/settings/app_setting_keys.h"

PreferencesThemeModeStore::PreferencesThemeModeStore(QString preferencesFile)
    : m_preferencesFile(preferencesFile.isEmpty() ? SpAppSettings::preferencesFilePath()
                                                  : std::move(preferencesFile))
{ }

QCoro::Task<std::optional<ThemeMode>> PreferencesThemeModeStore::savedThemeMode()
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(m_preferencesFile);
    co_return store->read(AppSettingKeys::themeMode);
}

QCoro::Task<> PreferencesThemeModeStore::setThemeMode(ThemeMode mode)
{
    // This local pointer keeps the store alive until the awaited write has finished.
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(m_preferencesFile);
    co_await store->write(AppSettingKeys::themeMode, mode);
}
