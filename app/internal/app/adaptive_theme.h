#pragma once

#include "core/domain/settings/theme_mode_store.h"
#include "internal/app/system_color_scheme.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

class QVariantAnimation;
class ThemeHolder;

// The theme of the whole application (its `ThemeHolder`, which the shell carries on its window),
// following the user's mode: light, dark, or
// the system's, followed while the program runs. Without a saved mode the dark theme is used. A change of
// mode is stored and shown at once, the colours moving from the old theme to the new one over 200 ms.
class AdaptiveTheme : public QObject
{
    Q_OBJECT

public:
    static constexpr int transitionMs = 200;

    AdaptiveTheme(std::optional<ThemeMode> savedThemeMode, std::shared_ptr<ThemeModeStore> store,
                  QObject *parent = nullptr);

    ThemeHolder &holder() const { return *m_holder; }
    ThemeMode mode() const { return m_mode; }
    // Whether the dark theme is in effect.
    bool isDark() const { return m_dark; }

    // The user's new choice: stored, then in effect.
    QCoro::Task<> setMode(ThemeMode mode);

    // Whether the platform's own palette, before the application's replaced it, is dark.
    static bool systemPrefersDark();

    // Where the system's preference comes from (the desktop's unless set; not owned). The theme
    // follows its changes while the mode is "system".
    void setSystemColorScheme(SystemColorScheme *source);
    SystemColorScheme *systemColorScheme() const { return m_system; }

private:
    void apply(bool animated);

    ThemeHolder *m_holder;
    std::shared_ptr<ThemeModeStore> m_store;
    ThemeMode m_mode;
    bool m_dark = true;
    QVariantAnimation *m_transition;
    QPointer<SystemColorScheme> m_system;
};
