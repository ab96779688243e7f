#pragma once

#include "core/presentation/theme/app_colors.h"

#include <QtGui/QColor>

#include <optional>

enum class ThemeBrightness { light, dark };

// The standard colour roles of a theme.
struct ThemeColorScheme
{
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor background;
    QColor onBackground;
};

// The look of popup menus.
struct PopupMenuTheme
{
    qreal cornerRadius = 24;
    qreal elevation = 0.5;
    QColor surfaceTint;
};

// One complete theme: the standard roles, the page and dialog backgrounds, the settings of a few
// component kinds and the application's own colours.
struct AppTheme
{
    ThemeBrightness brightness = ThemeBrightness::dark;
    ThemeColorScheme colorScheme;
    QColor scaffoldBackgroundColor; // page background
    QColor dialogBackgroundColor;
    QColor appBarIconColor;
    bool tabBarDivider = false;
    bool tabsCentred = true;
    PopupMenuTheme popupMenu;
    QColor dividerColor;
    std::optional<QColor> drawerSurfaceTint;
    QColor navigationBarActionTextColor; // action texts of the platform-style navigation bars
    AppColors appColors;

    bool isDark() const { return brightness == ThemeBrightness::dark; }
};

// The two themes of the application, each made on first use.
class AppThemes
{
public:
    static const AppTheme &light();
    static const AppTheme &dark();

private:
    AppThemes() = delete;
};
