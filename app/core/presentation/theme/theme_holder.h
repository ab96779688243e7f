#pragma once

#include "core/presentation/theme/app_themes.h"

#include <QtCore/QObject>

#include <functional>

class QWidget;

// A theme and the signal that it changed. The shell owns the holder of the application's theme and
// carries it on its window: a widget finds the theme in effect for it with `of`, through its own
// window and the windows that own it, the way it finds its palette. Setting a theme also gives the
// application palette its colours, so that standard widgets follow. A holder starts with the dark
// theme, which is also the theme of a widget that no holder reaches.
class ThemeHolder : public QObject
{
    Q_OBJECT

public:
    explicit ThemeHolder(QObject *parent = nullptr);

    const AppTheme &theme() const { return m_theme; }
    void setTheme(const AppTheme &theme);

    // Makes this holder's theme the one in effect for the window of `widget`, every widget in it and
    // every window it owns, in place of the holder carried there before.
    void carry(QWidget *widget);

    // The holder nearest to `widget`: carried by its window or a window that owns it; none when no
    // holder reaches it.
    static ThemeHolder *holderOf(const QWidget *widget);
    // The theme in effect for `widget`.
    static const AppTheme &of(const QWidget *widget);

    // Calls `apply` now and whenever the theme in effect for `widget` changes: the holder that reaches
    // it sets another theme, or the widget comes under another holder (it is re-parented or shown
    // under a window that carries one). For what a widget keeps (label colours, fonts, palettes);
    // what it paints reads `of` when it paints. The follower goes with the widget.
    static void follow(QWidget *widget, std::function<void()> apply);

Q_SIGNALS:
    void themeChanged();

private:
    void applyPalette() const;

    AppTheme m_theme;
};
