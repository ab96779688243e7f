/*
 * Registers the settings pages with the router. A route gets a builder that creates a new screen
 * at each call and hands it the same set of dependencies.
 */
#include "features/settings/settings_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/settings/app_language_screen.h"
#include "features/settings/color_theme_settings_screen.h"
#include "features/settings/data_display_options_screen.h"
#include "features/settings/general_settings_screen.h"
#include "features/settings/settings_screen.h"
#include "features/settings/sync_settings_screen.h"

namespace {

// Captures the dependencies by value, because the builder is kept by its route and may run after
// the caller's reference has ended. The screen type needs a constructor that takes them; the route
// match is ignored.
template<typename Screen> QVRoute::ScreenBuilder builder(const SettingsDependencies &services)
{
    return [services](const RouteMatch &) { return new Screen(services); };
}

} // namespace

// A new settings page needs its own line here to be reachable by its path.
void installSettings(FeatureContext &context, const SettingsDependencies &services)
{
    namespace P = RoutePaths;
    context.routes().add(P::settings, builder<SettingsScreen>(services));
    context.routes().add(P::generalSettings, builder<GeneralSettingsScreen>(services));
    context.routes().add(P::appLanguage, builder<AppLanguageScreen>(services));
    context.routes().add(P::dataDisplayOptionsSettings, builder<DataDisplayOptionsScreen>(services));
    context.routes().add(P::colorThemeSettings, builder<ColorThemeSettingsScreen>(services));
    context.routes().add(P::syncSettings, builder<SyncSettingsScreen>(services));
}
