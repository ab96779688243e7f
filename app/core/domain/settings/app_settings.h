#pragma once

#include "core/domain/settings/app_setting_keys.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The user's display options, the defaults of new dates, the flags of one-off hints and
// announcements and a few small bookkeeping values, kept in the preferences store apart from the
// database under the keys of `AppSettingKeys`. One instance lives in the service locator; the
// start-up awaits `init` before anything reads a setting.
//
// `value` completes with the stored value, or the key's default when it is absent. `setValue`
// completes once the store has taken the value, with the store's success flag; a store that cannot
// persist the value fails the call. Date-times are local date-times to the millisecond.
class AppSettings
{
public:
    virtual ~AppSettings() = default;

    // Opens the preferences store and reads the interface language. Only once.
    virtual QCoro::Task<> init() = 0;

    // The interface language code ("en", "ru", ...), held in memory.
    virtual QString currentAppLanguageCode() const = 0;
    // Replaces the code in memory only; the next start reads the stored locale again.
    virtual QCoro::Task<> setCurrentAppLanguageCode(QString code) = 0;

    template<typename Codec, bool writable>
    QCoro::Task<typename Codec::Value> value(SettingKey<Codec, writable> key)
    {
        const std::optional<StoredSetting> stored = co_await storedValue(key.slot());
        co_return key.codec.decode(stored, key.name);
    }

    template<typename Codec> QCoro::Task<bool> setValue(SettingKey<Codec> key, typename Codec::Input value)
    {
        StoredSetting stored = key.codec.encode(std::move(value), key.name);
        co_return co_await storeValue(key.slot(), std::move(stored));
    }

protected:
    // The value stored under the slot's key, of the slot's kind; none when absent.
    virtual QCoro::Task<std::optional<StoredSetting>> storedValue(SettingSlot slot) = 0;
    virtual QCoro::Task<bool> storeValue(SettingSlot slot, StoredSetting value) = 0;
};
