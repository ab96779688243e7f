/*
 * Opens routes on behalf of widgets and of the shell. The widget forms find the navigation in the
 * widget's environment and hand over to the forms taking a NavigationBloc, which switch the
 * shell's branch where asked and then push on the router. A missing navigation, router or shell
 * travels along as null: without a shell the switch is skipped, and without a router the caller
 * gets a finished task instead of a push.
 */
#include "core/presentation/navigation/build_context_ext.h"

#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/d_navigation_helper.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/widgets/widget_environment.h"

namespace {
qint64 nextRouteId = 1;

NavigationBloc *navigationOf(const QWidget *context)
{
    return WidgetEnvironment::of(context).navigation;
}

AppRouter *routerOf(const NavigationBloc *navigation)
{
    return navigation ? navigation->router() : nullptr;
}

QCoro::Task<QVariant> nothing()
{
    co_return QVariant();
}

// Switches to the branch of `location` when another one is shown.
void goBranchOf(NavigationBloc *navigation, const QString &location)
{
    // Null also when `navigation` itself is null, so the calls on `navigation` further down are
    // reached only with a real one.
    NavigationShell *shell = BuildContextExt::navigationShell(navigation);
    if (!shell)
        return;
    const int branch = DNavigationHelper::getBranchIndexBy(location);
    if (branch == shell->currentIndex())
        return;
    // Has to come before goBranch: the mark must be in place when the switch changes the location,
    // or that intermediate page change would be recorded in the back history.
    navigation->skipNextLocation();
    shell->goBranch(branch);
}
} // namespace

NavigationShell *BuildContextExt::navigationShell(const NavigationBloc *navigation)
{
    AppRouter *router = routerOf(navigation);
    return router ? router->shell() : nullptr;
}

QString BuildContextExt::takeUniqueRouteLocation(const QString &location)
{
    const QString separator = location.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    // With the counter at 7, "/folder" becomes "/folder/7" and the next call gets 8, so opening
    // one location twice gives two different routes.
    return location + separator + QString::number(nextRouteId++);
}

QCoro::Task<QVariant> BuildContextExt::pushWithUniqueRouteId(NavigationBloc *navigation, QString location)
{
    AppRouter *router = routerOf(navigation);
    if (!router)
        return nothing();
    return router->push(takeUniqueRouteLocation(location));
}

QCoro::Task<QVariant> BuildContextExt::pushWithUniqueRouteId(const QWidget *context, QString location)
{
    return pushWithUniqueRouteId(navigationOf(context), std::move(location));
}

QCoro::Task<QVariant> BuildContextExt::goBranchAndPush(NavigationBloc *navigation, QString location)
{
    goBranchOf(navigation, location);
    AppRouter *router = routerOf(navigation);
    if (!router)
        return nothing();
    return router->push(std::move(location));
}

QCoro::Task<QVariant> BuildContextExt::goBranchAndPush(const QWidget *context, QString location)
{
    return goBranchAndPush(navigationOf(context), std::move(location));
}

QCoro::Task<QVariant> BuildContextExt::goBranchAndPushUnique(NavigationBloc *navigation, QString location)
{
    goBranchOf(navigation, location);
    return pushWithUniqueRouteId(navigation, std::move(location));
}

QCoro::Task<QVariant> BuildContextExt::goBranchAndPushUnique(const QWidget *context, QString location)
{
    return goBranchAndPushUnique(navigationOf(context), std::move(location));
}
