/*
 * Builds the navigation table by pairing each route path with the screen a feature installed for
 * it, or with a placeholder. Three small helpers inside `buildBranches` fix the kind of route:
 * plain, redirected when signed in, or object screen. Builders and the sign-in check are read
 * while the table is built, so features must be installed before `branches` is called.
 */
#include "internal/app_routes.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/placeholder_screen.h"
#include "core/presentation/navigation/route_paths.h"

namespace {

// A signed-in user who is sent to the sign-in, registration or account-entry screens lands on
// the account menu.
QCoro::Task<std::optional<QString>> accountWhenSignedIn(FeatureContext::SignedInCheck check)
{
    // An empty result means no redirect, so a signed-out user stays on the requested screen.
    if (co_await check())
        co_return RoutePaths::account.locationWith();
    co_return std::nullopt;
}

// Without a sign-in check the redirect is empty, and the sign-in routes then behave like plain
// ones.
QVRoute::Redirect redirectWhenSignedIn(FeatureContext::SignedInCheck check)
{
    if (!check)
        return {};
    // The lambda is not itself a coroutine: it passes a copy of the check into one, so the pending
    // question does not depend on the lambda staying alive.
    return [check = std::move(check)] { return accountWhenSignedIn(check); };
}

QWidget *placeholder(const RouteMatch &match)
{
    return new PlaceholderScreen(match.route->routePath().name(), match.location, match.branchIndex == 0);
}

// The screen a feature installed for the route, or the placeholder that names it.
QVRoute::ScreenBuilder builderOf(const FeatureContext &features, const RoutePath &path)
{
    // An empty builder means that no feature claimed this name. The placeholder keeps the route in
    // the table, so the set of routes does not vary with the installed features.
    QVRoute::ScreenBuilder installed = features.routes().screenOf(path.name());
    return installed ? installed : QVRoute::ScreenBuilder(placeholder);
}

QList<RouteBranch> buildBranches(const FeatureContext &features)
{
    namespace P = RoutePaths;
    // This helper and the two below capture by reference, which works because they are used only
    // before this function returns. The routes themselves receive the finished builder.
    const auto screen = [&](const RoutePath &path) { return QVRoute(path, builderOf(features, path)); };
    const QVRoute::Redirect whenSignedIn = redirectWhenSignedIn(features.signedInCheck());
    // All routes made here share one redirect. The `false` is the flag that object screens set to
    // `true`; it has to be spelled out to reach the redirect parameter.
    const auto signedOutScreen = [&](const RoutePath &path) {
        return QVRoute(path, builderOf(features, path), false, whenSignedIn);
    };
    const auto objectScreen = [&](const RoutePath &path) {
        return QVRoute(path, builderOf(features, path), true);
    };
    RouteBranch main { AppRoutes::mainBranch, QStringLiteral("main"), std::nullopt, {} };
    // List order is match order, so a new entry must not come before a route whose locations it
    // would also match.
    main.routes = {
        signedOutScreen(P::login),
        signedOutScreen(P::registration),
        signedOutScreen(P::registrationWithEmail),
        signedOutScreen(P::yourAccount),
        screen(P::changePassword),
        screen(P::changeEmail),
        screen(P::deleteAccount),
        screen(P::account),
        screen(P::dailyPlan),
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
    // The branch's own list is a plain screen, while the folder and project routes set the object
    // flag. The next two branches follow the same pattern.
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
    return { main, projects, contexts, files };
}

} // namespace

QList<RouteBranch> AppRoutes::branches(const FeatureContext &features)
{
    return buildBranches(features);
}
