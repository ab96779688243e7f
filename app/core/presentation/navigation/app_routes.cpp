/*
 * Builds the table that maps route paths to page builders, grouped into the main, projects,
 * contexts and file-folder branches. Small helpers create the kinds of routes, one of them with a
 * redirect that asks a replaceable sign-in check. The table is built once and shared, while the
 * check is read at each redirect, so it can be set before or after the table is built.
 */
#include "core/presentation/navigation/app_routes.h"

#include "core/presentation/navigation/placeholder_screen.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/daily_plan/daily_plan_screen.h"

namespace {

std::function<QCoro::Task<bool>()> &authorizationCheck()
{
    // Kept inside a function so that it exists whenever it is first asked for, whatever the order
    // in which globals are initialized.
    static std::function<QCoro::Task<bool>()> check;
    return check;
}

// A signed-in user who is sent to the sign-in, registration or account-entry screens lands on
// the account menu.
QCoro::Task<std::optional<QString>> redirectWhenSignedIn()
{
    // Taken as a copy, so that replacing the check while its answer is awaited does not destroy
    // the function being run.
    const auto check = authorizationCheck();
    if (check && co_await check())
        co_return RoutePaths::account.locationWith();
    co_return std::nullopt;
}

QWidget *placeholder(const RouteMatch &match)
{
    // The router fills in the branch index before a page is built, so the last argument is true
    // just for pages of the main branch.
    return new PlaceholderScreen(match.route->routePath().name(), match.location, match.branchIndex == 0);
}

QVRoute screen(const RoutePath &path)
{
    return QVRoute(path, placeholder);
}

QVRoute signedOutScreen(const RoutePath &path)
{
    // The redirect is asked on each go or push that reaches the route, so a sign-in or sign-out
    // takes effect without a new table.
    return QVRoute(path, placeholder, false, redirectWhenSignedIn);
}

QVRoute objectScreen(const RoutePath &path)
{
    return QVRoute(path, placeholder, true);
}

QList<RouteBranch> buildBranches()
{
    namespace P = RoutePaths;
    RouteBranch main { AppRoutes::mainBranch, QStringLiteral("main"), std::nullopt, {} };
    // The router takes the first route that accepts a location. Where two paths could accept the
    // same one, their order in this list decides.
    main.routes = {
        signedOutScreen(P::login),
        signedOutScreen(P::registration),
        signedOutScreen(P::registrationWithEmail),
        signedOutScreen(P::yourAccount),
        screen(P::changePassword),
        screen(P::changeEmail),
        screen(P::deleteAccount),
        screen(P::account),
        QVRoute(P::dailyPlan, [](const RouteMatch &) { return new DailyPlanScreen; }),
        screen(P::vornBox),
        screen(P::favorites),
        screen(P::comingSoon),
        screen(P::importData),
        screen(P::settings),
        screen(P::generalSettings),
        screen(P::syncSettings),
        screen(P::dataDisplayOptionsSettings),
        screen(P::colorThemeSettings),
        screen(P::contacts),
        screen(P::activities),
        screen(P::resetPassword),
        screen(P::search),
        screen(P::trashBin),
        screen(P::onboarding),
        screen(P::pdfPreviewByDate),
        screen(P::pdfPreviewByProject),
        screen(P::pdfPreviewByContext),
        screen(P::pdfPreview),
        screen(P::pdfPreviewTimeTracker),
        screen(P::timeTracker),
        screen(P::appLanguage),
        screen(P::archive),
        screen(P::ai),
        screen(P::aiDialog),
        screen(P::aiDialogHistory),
    };
    RouteBranch projects {
        AppRoutes::projectsBranch, QStringLiteral("projects"), DNavigationBarType::project, {}
    };
    // The initial location of each branch must match a route in the table, since the router
    // dereferences that match when it fills an empty branch.
    projects.routes = { screen(P::projects), objectScreen(P::folder), objectScreen(P::project) };
    RouteBranch contexts {
        AppRoutes::contextsBranch, QStringLiteral("contexts"), DNavigationBarType::context, {}
    };
    contexts.routes = { screen(P::contexts), objectScreen(P::context), objectScreen(P::noContext),
                        objectScreen(P::priorityContext) };
    RouteBranch files {
        AppRoutes::filesBranch, QStringLiteral("file-folder"), DNavigationBarType::fileFolder, {}
    };
    files.routes = { screen(P::resourceDashboard), objectScreen(P::resourceFiles),
                     objectScreen(P::resourceImages), objectScreen(P::resourceAudioRecordings) };
    // Listed in the order of the Branch values. A new branch has to be added to that enum, to
    // branchCount and here together, because the logout handling walks the indices up to
    // branchCount.
    return { main, projects, contexts, files };
}

} // namespace

const QList<RouteBranch> &AppRoutes::branches()
{
    // Built on the first call; later calls return the same list, so the reference stays valid
    // until the program's statics are destroyed.
    static const QList<RouteBranch> table = buildBranches();
    return table;
}

void AppRoutes::setAuthorizationCheck(std::function<QCoro::Task<bool>()> check)
{
    authorizationCheck() = std::move(check);
}
