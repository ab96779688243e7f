#include "features/lists/daily_plan/daily_plan_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/daily_plan/daily_plan_screen.h"

void installDailyPlan(FeatureContext &context, const DailyPlanDependencies &dependencies,
                      const std::shared_ptr<ListObjectActions> &actions)
{
    context.routes().add(RoutePaths::dailyPlan,
                         [dependencies, actions, pickers = context.dateTimePickers()](const RouteMatch &) {
                             auto *screen = new DailyPlanScreen(dependencies, actions);
                             screen->setDateTimePickers(pickers);
                             return screen;
                         });
}
