#include "core/presentation/navigation/build_context_ext.h"

#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/d_navigation_helper.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/navigation_shell.h"

namespace {
qint64 nextRouteId = 1;

// Switches to the branch of `location` when another one is shown.
void goBranchOf(const QString &location)
{
    NavigationShell *shell = BuildContextExt::currentNavigationShell();
    if (!shell)
        return;
    const int branch = DNavigationHelper::getBranchIndexBy(location);
    if (branch == shell->currentIndex())
        return;
    if (NavigationBloc *navigation = NavigationBloc::current())
        navigation->skipNextLocation();
    shell->goBranch(branch);
}
} // namespace

NavigationShell *BuildContextExt::currentNavigationShell()
{
    AppRouter *router = AppRouter::current();
    return router ? router->shell() : nullptr;
}

QString BuildContextExt::takeUniqueRouteLocation(const QString &location)
{
    const QString separator = location.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return location + separator + QString::number(nextRouteId++);
}

QCoro::Task<QVariant> BuildContextExt::pushWithUniqueRouteId(QString location)
{
    AppRouter *router = AppRouter::current();
    if (!router)
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    return router->push(takeUniqueRouteLocation(location));
}

QCoro::Task<QVariant> BuildContextExt::goBranchAndPush(QString location)
{
    goBranchOf(location);
    AppRouter *router = AppRouter::current();
    if (!router)
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    return router->push(std::move(location));
}

QCoro::Task<QVariant> BuildContextExt::goBranchAndPushUnique(QString location)
{
    goBranchOf(location);
    return pushWithUniqueRouteId(std::move(location));
}
