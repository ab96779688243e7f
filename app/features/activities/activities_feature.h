#pragma once

#include "features/activities/activities_bloc.h"

#include <functional>

class FeatureContext;

// Installs "/activities"; each screen gets the services `services` gives at its creation.
void installActivities(FeatureContext &context, std::function<ActivitiesDependencies()> services);
