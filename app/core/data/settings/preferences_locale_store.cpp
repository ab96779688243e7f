#include "core/data/settings/preferences_locale_store.h"

#include "core/data/settings/preferences_store.h"
#include "core/domain/settings/app_setting_keys.h"

#include <QtCore/QDebug>

namespace {

QCoro::Task<> writeLocale(std::shared_ptr<PreferencesStore> store, QString locale)
{
    try {
        co_await store->write(AppSettingKeys::locale, std::move(locale));
    } catch (const std::exception &error) {
        // The choice stays in effect for this run; the next start falls back to the device language.
        qWarning() << "Saving the interface language failed:" << error.what();
    }
}

} // namespace

PreferencesLocaleStore::PreferencesLocaleStore(std::shared_ptr<PreferencesStore> store)
    : m_store(std::move(store))
{ }

std::optional<QString> PreferencesLocaleStore::savedLocale() const
{
    try {
        return m_store->read(AppSettingKeys::locale);
    } catch (const std::exception &error) {
        qWarning() << "The saved interface language cannot be read:" << error.what();
        return std::nullopt;
    }
}

void PreferencesLocaleStore::saveLocale(const QString &locale)
{
    writeLocale(m_store, locale); // runs on by itself; the lookup does not wait for the file
}
