#pragma once

#include "core/common/required.h"
#include "core/domain/settings/theme_mode_store.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppBloc;
class AppSettings;
class DeviceSettings;
class SyncConfig;
class SyncRunner;

// What the settings screens need from the rest of the application; the shell fills it in.
struct SettingsDependencies
{
    Required<AppSettings> appSettings;
    // The date and time patterns of the default times and of the last synchronisation.
    Required<const DeviceSettings> deviceSettings;
    // None for the synchronisation page shown on its own: it shows the account signed out.
    std::optional<Required<SyncRunner>> syncRunner;
    std::function<std::shared_ptr<SyncConfig>()> syncConfig;
    // The application-wide state holder; none before the application is shown.
    std::function<AppBloc *()> appBloc;
    std::function<QCoro::Task<>()> updateIconBadge;
    std::function<QCoro::Task<std::optional<ThemeMode>>()> savedThemeMode;
    // Switches the whole interface to the mode and saves it.
    std::function<void(ThemeMode)> setThemeMode;
    // A configured address by its key ("WebHost", "SiteHost", …); empty when not configured.
    std::function<QString(QString)> address;
    // The program's version text.
    std::function<QString()> version;
    // Pushes a location over the current page, or replaces the current page by it.
    std::function<void(QString)> push;
    std::function<void(QString)> replace;
};
