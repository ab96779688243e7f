#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

ThemeHolder::ThemeHolder()
    : m_theme(AppThemes::dark())
{ }

ThemeHolder &ThemeHolder::instance()
{
    static ThemeHolder *holder = new ThemeHolder; // lives as long as the process
    return *holder;
}

const AppTheme &ThemeHolder::current()
{
    return instance().m_theme;
}

void ThemeHolder::setTheme(const AppTheme &theme)
{
    m_theme = theme;
    applyPalette();
    Q_EMIT themeChanged();
}

void ThemeHolder::applyPalette() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const AppColors &colors = m_theme.appColors;
    QPalette palette;
    palette.setColor(QPalette::Window, m_theme.scaffoldBackgroundColor);
    palette.setColor(QPalette::WindowText, colors.contrastTextColor);
    palette.setColor(QPalette::Base, m_theme.colorScheme.surface);
    palette.setColor(QPalette::AlternateBase, colors.panelBackgroundColor);
    palette.setColor(QPalette::Text, colors.contrastTextColor);
    palette.setColor(QPalette::Button, colors.panelBackgroundColor);
    palette.setColor(QPalette::ButtonText, colors.contrastTextColor);
    palette.setColor(QPalette::Highlight, colors.accentColor);
    palette.setColor(QPalette::HighlightedText, m_theme.colorScheme.onPrimary);
    palette.setColor(QPalette::Link, colors.accentColor);
    palette.setColor(QPalette::LinkVisited, colors.accentColor);
    palette.setColor(QPalette::ToolTipBase, m_theme.dialogBackgroundColor);
    palette.setColor(QPalette::ToolTipText, colors.contrastTextColor);
    QColor placeholder = colors.contrastTextColor;
    placeholder.setAlpha(128);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    QGuiApplication::setPalette(palette);
}
