#pragma once

#include "features/settings/settings_services.h"

class FeatureContext;

// The settings list and its screens. `services` is read when a screen is built.
void installSettings(FeatureContext &context, std::function<SettingsServices()> services);
