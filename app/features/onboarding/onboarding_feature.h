#pragma once

#include "features/onboarding/onboarding_dependencies.h"

class FeatureContext;

// The first start's screen on "/onboarding". `services` is read when the screen is built.
void installOnboarding(FeatureContext &context, std::function<OnboardingDependencies()> services);
