#pragma once

#include "core/common/localization/locale_store.h"

#include <memory>

class PreferencesStore;

// The interface language the user chose, kept in the preferences store under
// `AppSettingKeys::locale` (the key the app settings read at start-up). Reads answer from the opened store; a
// change is written in the background.
class PreferencesLocaleStore : public LocaleStore
{
public:
    explicit PreferencesLocaleStore(std::shared_ptr<PreferencesStore> store);

    std::optional<QString> savedLocale() const override;
    void saveLocale(const QString &locale) override;

private:
    std::shared_ptr<PreferencesStore> m_store;
};
