#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The user's choice between the light theme, the dark theme and the theme of the system.
enum class ThemeMode { light, dark, system };

// Keeps the theme mode the user chose in the preferences store ("ThemeMode": "light", "dark" or
// "system").
class ThemeModeStore
{
public:
    static inline const QString key = QStringLiteral("ThemeMode");

    // `preferencesFile` defaults to the application's preferences file.
    explicit ThemeModeStore(QString preferencesFile = {});

    // None when the user never chose one (or the stored text is not a mode).
    QCoro::Task<std::optional<ThemeMode>> savedThemeMode();
    QCoro::Task<> setThemeMode(ThemeMode mode);

private:
    QString m_preferencesFile;
};
