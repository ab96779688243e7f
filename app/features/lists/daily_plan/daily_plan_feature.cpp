#include "features/lists/daily_plan/daily_plan_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/daily_plan/daily_plan_screen.h"

void installDailyPlan(FeatureContext &context, std::function<DailyPlanDependencies()> dependencies,
                      std::function<std::shared_ptr<ListObjectActions>()> actions)
{
    context.routes().add(RoutePaths::dailyPlan,
                         [dependencies, actions, pickers = context.dateTimePickers()](const RouteMatch &) {
                             auto *screen =
                                 new DailyPlanScreen(dependencies(), actions ? actions() : nullptr);
                             screen->setDateTimePickers(pickers);
                             return screen;
                         });
}
