#include "core/presentation/desktop/desktop_style.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace {
QColor themed(QRgb dark, QRgb light)
{
    return QColor::fromRgba(DesktopStyle::isDark() ? dark : light);
}
} // namespace

bool DesktopStyle::isDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor DesktopStyle::accent()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

QColor DesktopStyle::faintAccent()
{
    QColor color = accent();
    color.setAlphaF(0.14f);
    return color;
}

QColor DesktopStyle::background()
{
    return QGuiApplication::palette().color(QPalette::Window);
}

QColor DesktopStyle::barBackground()
{
    return themed(0xFF2C2D2F, 0xFFFFFFFF);
}

QColor DesktopStyle::panelBackground()
{
    return themed(0xFF1E2022, 0xFFF4F4F4);
}

QColor DesktopStyle::fieldBackground()
{
    return themed(0xFF2C2D2F, 0xFFF1F2F4);
}

QColor DesktopStyle::idleForeground()
{
    return themed(0xFFBDBDBD, 0xFF616161);
}

QColor DesktopStyle::text()
{
    return themed(0xFFFFFFFF, 0xFF1C1C1E);
}

QColor DesktopStyle::panelBorder()
{
    return QColor::fromRgba(0xFFEEEEEE);
}

QColor DesktopStyle::roundedScreenBorder()
{
    return themed(0xFF1E2022, 0xFFEEEEEE);
}

QFont DesktopStyle::font(qreal pixelSize, int weight)
{
    QFont result = QGuiApplication::font();
    result.setPixelSize(qRound(pixelSize));
    result.setWeight(static_cast<QFont::Weight>(weight));
    return result;
}
