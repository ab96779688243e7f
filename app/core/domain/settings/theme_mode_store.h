#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

// The user's choice between the light theme, the dark theme and the theme of the system.
enum class ThemeMode { light, dark, system };

// Where the theme mode the user chose is kept.
class ThemeModeStore
{
public:
    virtual ~ThemeModeStore() = default;

    // None when the user never chose one.
    virtual QCoro::Task<std::optional<ThemeMode>> savedThemeMode() = 0;
    virtual QCoro::Task<> setThemeMode(ThemeMode mode) = 0;
};
