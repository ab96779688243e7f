#pragma once

#include "features/activities/activities_bloc.h"

#include <functional>

class FeatureContext;

// Installs "/activities", whose screens work with `services`.
void installActivities(FeatureContext &context, const ActivitiesDependencies &services);
