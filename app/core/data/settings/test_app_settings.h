#pragma once

#include "core/domain/settings/app_settings.h"

#include <QtCore/QHash>

// The settings of the "test" environment, in memory: the interface language code ("en" until set)
// and the keys a test provides. Reading or writing any other key fails with
// `SettingNotImplementedException`, so a test that relies on a setting has to provide it (or real
// settings).
class TestAppSettings : public AppSettings
{
public:
    QCoro::Task<> init() override;

    QString currentAppLanguageCode() const override;
    QCoro::Task<> setCurrentAppLanguageCode(QString code) override;

    // Makes `key` readable and writable, holding `value` (none: absent, so reads answer the default).
    template<typename Codec, bool writable>
    void provide(SettingKey<Codec, writable> key, std::optional<typename Codec::Input> value)
    {
        m_values.insert(QLatin1String(key.name),
                        value ? std::optional(key.codec.encode(std::move(*value), key.name)) : std::nullopt);
    }

protected:
    QCoro::Task<std::optional<StoredSetting>> storedValue(SettingSlot slot) override;
    QCoro::Task<bool> storeValue(SettingSlot slot, StoredSetting value) override;

private:
    QString m_currentAppLanguageCode = QStringLiteral("en");
    QHash<QString, std::optional<StoredSetting>> m_values;
};
