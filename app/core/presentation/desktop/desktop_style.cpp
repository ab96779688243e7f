/*
 * Answers each colour request from the theme in effect for the given widget, either through a
 * named theme colour or by choosing between a dark and a light value. Nothing is stored here, so
 * widgets must ask again after a theme change.
 */
#include "core/presentation/desktop/desktop_style.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

bool DesktopStyle::isDark(const QWidget *widget)
{
    return ui::isDarkMode(widget);
}

QColor DesktopStyle::accent(const QWidget *widget)
{
    return ui::appColors(widget).accentColor;
}

QColor DesktopStyle::faintAccent(const QWidget *widget)
{
    QColor color = accent(widget);
    // Only the alpha changes, so whatever lies behind shows through.
    color.setAlphaF(0.14f);
    return color;
}

QColor DesktopStyle::background(const QWidget *widget)
{
    return ui::theme(widget).scaffoldBackgroundColor;
}

QColor DesktopStyle::barBackground(const QWidget *widget)
{
    // The first value is for the dark theme, the second for the light one, both as alpha, red,
    // green, blue.
    return ui::themed(widget, 0xFF2C2D2F, 0xFFFFFFFF);
}

QColor DesktopStyle::panelBackground(const QWidget *widget)
{
    return ui::appColors(widget).panelBackgroundColor;
}

QColor DesktopStyle::fieldBackground(const QWidget *widget)
{
    return ui::themed(widget, 0xFF2C2D2F, 0xFFF1F2F4);
}

QColor DesktopStyle::idleForeground(const QWidget *widget)
{
    return ui::themed(widget, 0xFFBDBDBD, 0xFF616161);
}

QColor DesktopStyle::text(const QWidget *widget)
{
    return ui::themed(widget, 0xFFFFFFFF, 0xFF1C1C1E);
}

// Ignores the widget and gives the same light grey in both themes.
QColor DesktopStyle::panelBorder(const QWidget *)
{
    return QColor::fromRgba(0xFFEEEEEE);
}

QColor DesktopStyle::roundedScreenBorder(const QWidget *widget)
{
    return ui::themed(widget, 0xFF1E2022, 0xFFEEEEEE);
}

QFont DesktopStyle::font(qreal pixelSize, int weight)
{
    return ui::font(pixelSize, weight);
}
