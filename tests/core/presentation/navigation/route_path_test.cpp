/*
 * Checks the translation between routes and locations in both directions: building a location from
 * values, finding the branch it belongs to, matching it to a route and reading the screen's
 * arguments from the match. The tests run through tables of cases. Those that match a location
 * need a router, which holds the program's routes, while the others call the helpers directly.
 */
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/d_navigation_helper.h"
#include "core/presentation/navigation/route_arguments.h"
#include "core/presentation/navigation/route_paths.h"
#include "internal/app_routes.h"
#include "support/program_services.h"

#include <gtest/gtest.h>

namespace {

const QString uuid = QStringLiteral("8a3f2c1e-5b6d-4e7f-9a0b-1c2d3e4f5a6b");

TEST(RoutePathTest, PathsAndLocations)
{
    struct Case
    {
        RoutePath route;
        // Fill the parameters from the left. Missing ones shorten the location: "abc" alone gives
        // "/project/abc", without a route id.
        QStringList values;
        // The declared pattern has no leading slash, unlike the location built from it.
        QString path;
        QString location;
    };
    const QList<Case> cases = {
        { RoutePaths::dailyPlan, {}, "daily_plan", "/daily_plan" },
        { RoutePaths::project, { "abc" }, "project/:projectUuid/:routeId", "/project/abc" },
        { RoutePaths::project, { uuid, "7" }, "project/:projectUuid/:routeId", "/project/" + uuid + "/7" },
        { RoutePaths::pdfPreviewByDate,
          { "project", uuid },
          "pdf_preview/:pdfListType/:selectedDate",
          "/pdf_preview/project/" + uuid },
        { RoutePaths::noContext, {}, "no_context/:routeId", "/no_context" },
        // A value is one segment whatever it holds.
        { RoutePaths::registrationWithEmail,
          { "a/b%c@x.org" },
          "registration/:email",
          "/registration/a%2Fb%25c@x.org" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.route.path(), c.path);
        EXPECT_EQ(c.route.locationWith(c.values), c.location);
    }
}

TEST(RoutePathTest, BranchOfALocation)
{
    // Whole segments count, not prefixes: "/projectsx" is not "/projects" and falls to branch 0,
    // like every other location here outside the tree and resource branches.
    const QList<std::pair<QString, int>> cases = {
        { "/projects", 1 },
        { "/folder/" + uuid + "/3", 1 },
        { "/project/" + uuid + "/3", 1 },
        { "/contexts", 2 },
        { "/context/color/4", 2 },
        { "/priority_context/5", 2 },
        { "/no_context/6", 2 },
        { "/resource_dashboard", 3 },
        { "/resource_files/file_root/7", 3 },
        { "/resource_images/x/8", 3 },
        { "/resource_audio_recordings/x/9", 3 },
        { "/daily_plan", 0 },
        { "/pdf_preview/project/" + uuid, 0 },
        { "/projectsx", 0 },
        { "/", 0 },
    };
    for (const auto &[location, branch] : cases)
        EXPECT_EQ(DNavigationHelper::getBranchIndexBy(location), branch) << location.toStdString();
}

TEST(RoutePathTest, LocationsMatchTheFirstRouteOfTheirShape)
{
    // Declared before the router so that the services are still there when the router is
    // destroyed.
    const testing_support::ProgramServices program;
    std::unique_ptr<AppRouter> router(AppRouter::createNewRouter(program.routes(), false));
    struct Case
    {
        QString location;
        QString routePath; // empty: no route
        int branch;
        QHash<QString, QString> parameters;
        // The number read from the routeId parameter, empty for routes that have none.
        std::optional<qint64> routeId;
    };
    // The number of segments must fit exactly, so "/project/" with only a uuid has no route. An
    // empty segment still counts: "/resource_files//4" gives an empty folder uuid and the route id
    // 4.
    const QList<Case> cases = {
        { "/daily_plan", "/daily_plan", 0, {}, {} },
        { "/registration", "/registration", 0, {}, {} },
        { "/registration/me@x.org", "/registration/:email", 0, { { "email", "me@x.org" } }, {} },
        { "/project/" + uuid + "/12",
          "/project/:projectUuid/:routeId",
          1,
          { { "projectUuid", uuid }, { "routeId", "12" } },
          12 },
        { "/resource_files//4",
          "/resource_files/:fileFolderUuid/:routeId",
          3,
          { { "fileFolderUuid", "" }, { "routeId", "4" } },
          4 },
        { "/priority_context/9", "/priority_context/:routeId", 2, { { "routeId", "9" } }, 9 },
        { "/pdf_preview/project/" + uuid,
          "/pdf_preview/:pdfListType/:selectedDate",
          0,
          { { "pdfListType", "project" }, { "selectedDate", uuid } },
          {} },
        { "/pdf_preview/timeTracker/10052024/week",
          "/pdf_preview/:pdfListType/:selectedDate/:timeTrackerType",
          0,
          { { "pdfListType", "timeTracker" }, { "selectedDate", "10052024" }, { "timeTrackerType", "week" } },
          {} },
        { "/projects", "/projects", 1, {}, {} },
        { "/project", "", 0, {}, {} },
        { "/project/" + uuid, "", 0, {}, {} },
        { "/daily_plan/extra", "", 0, {}, {} },
        { "/nowhere", "", 0, {}, {} },
        { "/", "", 0, {}, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        const std::optional<RouteMatch> match = router->match(c.location);
        if (c.routePath.isEmpty()) {
            EXPECT_FALSE(match);
            continue;
        }
        // Stops the test before an empty match is dereferenced below.
        ASSERT_TRUE(match);
        EXPECT_EQ(match->route->path(), c.routePath);
        EXPECT_EQ(match->branchIndex, c.branch);
        EXPECT_EQ(match->parameters, c.parameters);
        // Unwraps the number so that a match without a route id compares equal to an empty
        // expectation.
        EXPECT_EQ(match->routeId ? std::optional<qint64>(match->routeId->routeId) : std::nullopt, c.routeId);
    }
}

TEST(RoutePathTest, ScreenArgumentsOfThePdfAndAssistantRoutes)
{
    const testing_support::ProgramServices program;
    std::unique_ptr<AppRouter> router(AppRouter::createNewRouter(program.routes(), false));

    // Two parameters are taken by the first two-parameter form; the screen gets the same as from
    // the project form.
    const PdfRouteArguments pdf = PdfRouteArguments::from(
        *router->match(RoutePaths::pdfPreviewByProject.locationWith({ "project", uuid })));
    // In the match the uuid is stored under "selectedDate", because the date form comes first. The
    // arguments are a plain list, so the screen does not see that name.
    EXPECT_EQ(pdf.pdfListType, "project");
    EXPECT_EQ(pdf.arguments, QStringList { uuid });
    // With the list type alone there is nothing to pass on.
    EXPECT_TRUE(PdfRouteArguments::from(*router->match("/pdf_preview/favorites")).arguments.isEmpty());

    struct Case
    {
        QString parameter;
        std::optional<qint64> id;
        std::optional<QString> question;
    };
    // The question holds a slash, a percent sign and a question mark to prove that it survives the
    // round trip through a path. Values of the wrong type, such as the id "7" as a string, are
    // dropped and not converted, and text that is not JSON leaves both fields empty.
    const QList<Case> cases = {
        { AiDialogRouteArguments::encode(42, std::nullopt), 42, std::nullopt },
        { AiDialogRouteArguments::encode(std::nullopt, "What is 1/2 of 50%?"), std::nullopt,
          "What is 1/2 of 50%?" },
        { "{\"id\":\"7\",\"initialRequestString\":3}", std::nullopt, std::nullopt },
        { "not json", std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        // A parameter starting with "%" is already escaped and is appended as it is; locationWith
        // would escape its percent signs a second time. The raw ones still need that step.
        const std::optional<RouteMatch> match = router->match(
            c.parameter.startsWith(QLatin1Char('%')) ? QStringLiteral("/ai_dialog/") + c.parameter
                                                     : RoutePaths::aiDialog.locationWith({ c.parameter }));
        ASSERT_TRUE(match);
        const AiDialogRouteArguments arguments = AiDialogRouteArguments::from(*match);
        EXPECT_EQ(arguments.id, c.id);
        EXPECT_EQ(arguments.initialRequestString, c.question);
    }
}

} // namespace
