#pragma once

#include "core/presentation/theme/app_themes.h"

#include <QtCore/QObject>

// The theme in effect for the whole application. Widgets read it when they paint and listen to
// `themeChanged` for anything they keep (label colours, fonts). Setting a theme also gives the
// application palette its colours, so that standard widgets follow. The dark theme is in effect
// until another is set.
class ThemeHolder : public QObject
{
    Q_OBJECT

public:
    static ThemeHolder &instance();

    static const AppTheme &current();
    static bool isDark() { return current().isDark(); }

    void setTheme(const AppTheme &theme);

Q_SIGNALS:
    void themeChanged();

private:
    ThemeHolder();
    void applyPalette() const;

    AppTheme m_theme;
};
