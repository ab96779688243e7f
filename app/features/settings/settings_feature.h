#pragma once

#include "features/settings/settings_dependencies.h"

class FeatureContext;

// The settings list and its screens. `services` is read when a screen is built.
void installSettings(FeatureContext &context, std::function<SettingsDependencies()> services);
