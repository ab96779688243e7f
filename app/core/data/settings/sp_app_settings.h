#pragma once

#include "core/domain/settings/app_settings.h"

#include <memory>

class PreferencesStore;

// The settings in the preferences store: the file "preferences.json" of the application-support
// folder, every key stored under its plain name. Date-times are stored as integer milliseconds
// since the epoch. Every member but `setCurrentAppLanguageCode` fails with
// `SettingsStateException` before `init`.
class SpAppSettings : public AppSettings
{
public:
    // `folder` holds the preferences file; empty means the application-support folder.
    explicit SpAppSettings(QString folder = {});
    ~SpAppSettings() override;

    QCoro::Task<> init() override;

    // The preferences file of `folder` (empty: the application-support folder), for whoever needs
    // the store before the settings are initialised.
    static QString preferencesFilePath(const QString &folder = {});

    QString currentAppLanguageCode() const override;
    QCoro::Task<> setCurrentAppLanguageCode(QString code) override;

protected:
    QCoro::Task<std::optional<StoredSetting>> storedValue(SettingSlot slot) override;
    QCoro::Task<bool> storeValue(SettingSlot slot, StoredSetting value) override;

private:
    PreferencesStore &store() const;

    QString m_folder;
    bool m_initStarted = false;
    std::shared_ptr<PreferencesStore> m_store;
    std::optional<QString> m_currentAppLanguageCode;
};
