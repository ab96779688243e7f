#pragma once

#include "features/settings/settings_dependencies.h"

class FeatureContext;

// The settings list and its screens, which work with `services`.
void installSettings(FeatureContext &context, const SettingsDependencies &services);
