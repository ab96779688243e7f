/*
 * Serves settings from values held in memory, without touching a file. Reads and writes both look
 * the slot up by name and throw when it has no entry, so a test notices a setting it did not
 * prepare.
 */
#include "core/data/settings/test_app_settings.h"

#include "core/domain/settings/settings_exceptions.h"

namespace {

[[noreturn]] void notProvided(const SettingSlot &slot)
{
    throw SettingNotImplementedException(
        QStringLiteral("The test settings do not provide %1").arg(QLatin1String(slot.name)));
}

} // namespace

QCoro::Task<> TestAppSettings::init()
{
    co_return;
}

QString TestAppSettings::currentAppLanguageCode() const
{
    return m_currentAppLanguageCode;
}

QCoro::Task<> TestAppSettings::setCurrentAppLanguageCode(QString code)
{
    m_currentAppLanguageCode = std::move(code);
    co_return;
}

QCoro::Task<std::optional<StoredSetting>> TestAppSettings::storedValue(SettingSlot slot)
{
    const auto found = m_values.constFind(QLatin1String(slot.name));
    // Checked before the pinned value, so even a pinned setting needs an entry.
    if (found == m_values.constEnd())
        notProvided(slot);
    if (slot.pinned)
        co_return StoredSetting(*slot.pinned);
    co_return *found;
}

QCoro::Task<bool> TestAppSettings::storeValue(SettingSlot slot, StoredSetting value)
{
    const auto found = m_values.find(QLatin1String(slot.name));
    // Storing replaces an existing entry and does not add a new one.
    if (found == m_values.end())
        notProvided(slot);
    *found = std::move(value);
    co_return true;
}
