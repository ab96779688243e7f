/*
 * Connects the application settings to the preferences store and holds the current interface
 * language in memory. Initialisation opens the store, reads the saved language and falls back to
 * the platform's; after that, setting slots are read from and written to the store by name.
 */
#include "core/data/settings/sp_app_settings.h"

#include "core/data/settings/preferences_store.h"
#include "core/domain/settings/settings_exceptions.h"
#include "core/domain/util/app_support_directory.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>

SpAppSettings::SpAppSettings(QString folder)
    : m_folder(std::move(folder))
{ }

SpAppSettings::~SpAppSettings() = default;

QString SpAppSettings::preferencesFilePath(const QString &folder)
{
    return QDir(folder.isEmpty() ? getAppSupportDirectory() : folder)
        .filePath(QStringLiteral("preferences.json"));
}

QCoro::Task<> SpAppSettings::init()
{
    if (m_initStarted)
        throw SettingsStateException(QStringLiteral("The settings are initialised only once"));
    // Set before the first suspension, so a second call fails even while the file is still
    // loading. It stays set if loading fails.
    m_initStarted = true;
    auto store = co_await PreferencesStore::open(preferencesFilePath(m_folder));
    const std::optional<QString> locale = store->read(AppSettingKeys::locale);
    // Kept only after the language was read, so a failure there leaves the settings uninitialised.
    m_store = std::move(store);
    if (locale) {
        m_currentAppLanguageCode = *locale;
    } else {
        // The language part of a platform locale name such as "en_US"; English when the
        // platform names none (the "C" locale).
        const QString platformName = QLocale::system().name();
        m_currentAppLanguageCode = platformName.size() >= 2 ? platformName.left(2) : QStringLiteral("en");
    }
}

PreferencesStore &SpAppSettings::store() const
{
    if (!m_store)
        throw SettingsStateException(QStringLiteral("The settings are used before init"));
    return *m_store;
}

QString SpAppSettings::currentAppLanguageCode() const
{
    if (!m_currentAppLanguageCode)
        throw SettingsStateException(QStringLiteral("The language code is read before init"));
    return *m_currentAppLanguageCode;
}

QCoro::Task<> SpAppSettings::setCurrentAppLanguageCode(QString code)
{
    // Changes only the value in memory and writes nothing to the store. A code set before init is
    // replaced when init completes.
    m_currentAppLanguageCode = std::move(code);
    co_return;
}

QCoro::Task<std::optional<StoredSetting>> SpAppSettings::storedValue(SettingSlot slot)
{
    // Fetched before the pinned check, so a pinned setting also fails before init.
    const PreferencesStore &preferences = store();
    // A pinned value hides the stored one; storeValue still writes, but reads keep returning the
    // pinned value.
    if (slot.pinned)
        co_return StoredSetting(*slot.pinned);
    co_return preferences.value(QLatin1String(slot.name), slot.kind);
}

QCoro::Task<bool> SpAppSettings::storeValue(SettingSlot slot, StoredSetting value)
{
    co_return co_await store().setValue(QLatin1String(slot.name), std::move(value));
}
