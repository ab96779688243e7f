/*
 * Turns each theme event into one new state: a request waits for the saved mode, and the other
 * events set the mark directly.
 */
#include "features/settings/color_theme_settings_bloc.h"

ColorThemeSettingsBloc::ColorThemeSettingsBloc(
    std::function<QCoro::Task<std::optional<ThemeMode>>()> savedMode, QObject *parent)
    : Bloc(ColorThemeSettingsState {}, parent)
    , m_savedMode(std::move(savedMode))
{ }

QCoro::Task<> ColorThemeSettingsBloc::onEvent(ColorThemeSettingsEvent event)
{
    ColorThemeSettingsState next = state();
    if (std::holds_alternative<CTSRequestDataEvent>(event)) {
        // Without a reader the state goes out with its mode unchanged.
        if (m_savedMode)
            next.themeMode = co_await m_savedMode();
    } else if (std::holds_alternative<CTSDarkThemeEvent>(event))
        next.themeMode = ThemeMode::dark;
    else if (std::holds_alternative<CTSLightThemeEvent>(event))
        next.themeMode = ThemeMode::light;
    else
        next.themeMode = ThemeMode::system;
    // The system event is the final else above, so an event type added to the variant would also
    // end up there until it gets its own branch.
    emit(std::move(next));
}
