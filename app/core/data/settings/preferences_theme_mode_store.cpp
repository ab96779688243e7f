#include "core/data/settings/preferences_theme_mode_store.h"

#include "core/data/settings/preferences_store.h"
#include "core/data/settings/sp_app_settings.h"

namespace {

const struct
{
    ThemeMode mode;
    const char *text;
} modeTexts[] = { { ThemeMode::light, "light" },
                  { ThemeMode::dark, "dark" },
                  { ThemeMode::system, "system" } };

} // namespace

PreferencesThemeModeStore::PreferencesThemeModeStore(QString preferencesFile)
    : m_preferencesFile(preferencesFile.isEmpty() ? SpAppSettings::preferencesFilePath()
                                                  : std::move(preferencesFile))
{ }

QCoro::Task<std::optional<ThemeMode>> PreferencesThemeModeStore::savedThemeMode()
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(m_preferencesFile);
    const std::optional<QString> text = store->textValue(key);
    for (const auto &entry : modeTexts) {
        if (text == QLatin1String(entry.text))
            co_return entry.mode;
    }
    co_return std::nullopt;
}

QCoro::Task<> PreferencesThemeModeStore::setThemeMode(ThemeMode mode)
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(m_preferencesFile);
    for (const auto &entry : modeTexts) {
        if (entry.mode == mode)
            co_await store->setText(key, QString::fromLatin1(entry.text));
    }
}
