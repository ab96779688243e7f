#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

class NavigationBloc;
class NavigationShell;
class QWidget;

// Ways of opening a route from a widget. The navigation is the one the widget's environment
// (WidgetEnvironment) carries; a widget outside any environment opens nothing, and the returned
// task completes at once with an empty value. The forms taking the navigation are for the shell,
// which holds it.
namespace BuildContextExt {
// The navigation shell of the router that `navigation` follows; none without one.
NavigationShell *navigationShell(const NavigationBloc *navigation);

// Opens `location` in its branch: switches the shell to the branch that holds it first (that switch
// is not recorded in the back history), then pushes it. Completes with the value the page is
// popped with.
QCoro::Task<QVariant> goBranchAndPush(const QWidget *context, QString location);
QCoro::Task<QVariant> goBranchAndPush(NavigationBloc *navigation, QString location);
// The same, pushing the location with a unique route id appended.
QCoro::Task<QVariant> goBranchAndPushUnique(const QWidget *context, QString location);
QCoro::Task<QVariant> goBranchAndPushUnique(NavigationBloc *navigation, QString location);
// Pushes `location` + "/" (left out when it already ends with "/") + the next value of a
// process-wide counter that only grows.
QCoro::Task<QVariant> pushWithUniqueRouteId(const QWidget *context, QString location);
QCoro::Task<QVariant> pushWithUniqueRouteId(NavigationBloc *navigation, QString location);

// The location `pushWithUniqueRouteId` would push next, taking its number.
QString takeUniqueRouteLocation(const QString &location);
} // namespace BuildContextExt
