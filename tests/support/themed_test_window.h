#pragma once

// Windows for tests that save screenshots for people to look at: the window carries the
// application's theme as the program's own window does (from its start, so every widget built in it
// takes the theme), rather than Qt's default palette beside the components' fallback theme.
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "support/widget_test_window.h"

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

#include <memory>

// Carries the application's theme on `window` (dark, the theme of a first start, unless told
// otherwise) and gives the application palette back when it goes.
class AppThemeScope
{
public:
    explicit AppThemeScope(QWidget *window, bool dark = true)
        : m_palette(QApplication::palette())
        , m_holder(std::make_unique<ThemeHolder>())
    {
        m_holder->setTheme(dark ? AppThemes::dark() : AppThemes::light());
        m_holder->carry(window);
        window->setAutoFillBackground(true);
    }
    ~AppThemeScope() { QApplication::setPalette(m_palette); }

    AppThemeScope(const AppThemeScope &) = delete;
    AppThemeScope &operator=(const AppThemeScope &) = delete;

    ThemeHolder *holder() const { return m_holder.get(); }

private:
    QPalette m_palette;
    std::unique_ptr<ThemeHolder> m_holder;
};

// A shown, active top-level window in the application's theme.
class ThemedTestWindow
{
public:
    explicit ThemedTestWindow(QSize size = QSize(1000, 700), bool dark = true)
        : m_window(size)
        , m_theme(m_window.window(), dark)
    { }

    QWidget *window() const { return m_window.window(); }
    template<typename W> W *add(W *widget) { return m_window.add(widget); }

private:
    TestWindow m_window;
    AppThemeScope m_theme;
};
