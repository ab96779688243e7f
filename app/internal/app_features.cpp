#include "internal/app_features.h"

#include "features/lists/daily_plan/daily_plan_feature.h"

void AppFeatures::install(FeatureContext &context)
{
    installDailyPlan(context);
}
