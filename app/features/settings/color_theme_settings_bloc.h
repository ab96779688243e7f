/*
 * Defines the state, events and state holder behind the theme choice. A request event fills in the
 * saved mode, and the three others move the mark to a fixed one. Applying a mode is not done here:
 * the screen passes it to its own setter and sends the event beside it.
 */
#pragma once

#include "core/domain/settings/theme_mode_store.h"
#include "core/presentation/bloc/bloc.h"

#include <functional>
#include <optional>
#include <variant>

struct ColorThemeSettingsState
{
    // Absent until the saved mode has been read.
    std::optional<ThemeMode> themeMode;

    // An absent mode differs from all three modes, so the first one read counts as a change.
    bool operator==(const ColorThemeSettingsState &other) const = default;
};

struct CTSRequestDataEvent
{ };
struct CTSDarkThemeEvent
{ };
struct CTSLightThemeEvent
{ };
struct CTSSystemThemeEvent
{ };
using ColorThemeSettingsEvent =
    std::variant<CTSRequestDataEvent, CTSDarkThemeEvent, CTSLightThemeEvent, CTSSystemThemeEvent>;

// Which of the three theme modes is marked as chosen.
class ColorThemeSettingsBloc : public Bloc<ColorThemeSettingsEvent, ColorThemeSettingsState>
{
public:
    explicit ColorThemeSettingsBloc(std::function<QCoro::Task<std::optional<ThemeMode>>()> savedMode,
                                    QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(ColorThemeSettingsEvent event) override;

private:
    // May be empty; a request then leaves the mode as it was.
    std::function<QCoro::Task<std::optional<ThemeMode>>()> m_savedMode;
};
