#pragma once

#include "features/onboarding/onboarding_dependencies.h"

class FeatureContext;

// The first start's screen on "/onboarding".
void installOnboarding(FeatureContext &context, const OnboardingDependencies &services);
