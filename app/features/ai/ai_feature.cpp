/*
 * Registers three route builders that each make a new screen per match from their own copy of
 * `services`, then starts loading the screens' fonts ahead of the first visit.
 */
#include "features/ai/ai_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_arguments.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/ai/ai_dialog_screen.h"
#include "features/ai/ai_font_warmer.h"
#include "features/ai/ai_history_screen.h"
#include "features/ai/ai_screen.h"

void installAi(FeatureContext &context, const AiDependencies &services)
{
    context.routes().add(RoutePaths::ai, [services](const RouteMatch &) { return new AiScreen(services); });
    context.routes().add(RoutePaths::aiDialog, [services](const RouteMatch &match) {
        const AiDialogRouteArguments arguments = AiDialogRouteArguments::from(match);
        return new AiDialogScreen(services, arguments.id, arguments.initialRequestString);
    });
    context.routes().add(RoutePaths::aiDialogHistory,
                         [services](const RouteMatch &) { return new AiHistoryScreen(services); });
    // Installing a second time is harmless here: once warming has started, the call returns at
    // once.
    AiFontWarmer::schedule();
}
