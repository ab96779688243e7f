/*
 * Registers the onboarding route; each match builds a new screen from the copy of the services
 * that the route's lambda keeps.
 */
#include "features/onboarding/onboarding_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/onboarding/on_boarding_screen.h"

void installOnboarding(FeatureContext &context, const OnboardingDependencies &services)
{
    context.routes().add(RoutePaths::onboarding,
                         [services](const RouteMatch &) { return new OnBoardingScreen(services); });
}
