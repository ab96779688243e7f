/*
 * Builds the project, inbox and archive screens through the application's own routes and checks
 * the type of each, and for the project also that the route's parameters reach the screen and its
 * bloc.
 */
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/archive/archive_screen.h"
#include "features/lists/project/project_bloc.h"
#include "features/lists/project/project_screen.h"
#include "features/lists/vorn_box/vorn_box_screen.h"
#include "internal/service_locator.h"
#include "support/program_services.h"

namespace {

// The application's routes of the project, the inbox and the archive build their screens.
TEST(ListRoutesTest, TheApplicationsRoutesBuildTheListScreens)
{
    // Declared before the services that are built on it, so it is destroyed after them.
    ServiceLocator locator;
    const testing_support::ProgramServices program(locator);
    const std::shared_ptr<FeatureContext> features = program.features();
    const FeatureContext &context = *features;
    const auto build = [&](const RoutePath &path, QHash<QString, QString> parameters = {}) {
        RouteMatch match;
        // The values are read before the next line moves the map away.
        match.location = path.locationWith(parameters.values());
        match.parameters = std::move(parameters);
        QVRoute::ScreenBuilder builder = context.routes().screenOf(path.name());
        // A route without a builder gives a null screen, which then fails the type check.
        return std::unique_ptr<QWidget>(builder ? builder(match) : nullptr);
    };
    const auto project = build(RoutePaths::project, { { "projectUuid", "garden" }, { "routeId", "5" } });
    auto *projectScreen = dynamic_cast<ProjectScreen *>(project.get());
    ASSERT_NE(projectScreen, nullptr);
    EXPECT_EQ(projectScreen->projectUuid(), "garden");
    // The screen is never shown here, so it is built explicitly before its bloc is asked for.
    projectScreen->ensureBuilt();
    EXPECT_EQ(projectScreen->bloc()->routeId(), std::optional<QString>("5"));
    EXPECT_NE(dynamic_cast<VornBoxScreen *>(build(RoutePaths::vornBox).get()), nullptr);
    EXPECT_NE(dynamic_cast<ArchiveScreen *>(build(RoutePaths::archive).get()), nullptr);
}

} // namespace
