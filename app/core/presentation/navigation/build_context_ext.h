#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

class NavigationShell;

// Ways of opening a route from anywhere in the application. There is one router and one
// app-wide navigation state holder, so these need no view to start from.
namespace BuildContextExt {
// The navigation shell of the current router; none before a router exists.
NavigationShell *currentNavigationShell();

// Opens `location` in its branch: switches the shell to the branch that holds it first (that switch
// is not recorded in the back history), then pushes it. Completes with the value the page is
// popped with.
QCoro::Task<QVariant> goBranchAndPush(QString location);
// The same, pushing the location with a unique route id appended.
QCoro::Task<QVariant> goBranchAndPushUnique(QString location);
// Pushes `location` + "/" (left out when it already ends with "/") + the next value of a
// process-wide counter that only grows.
QCoro::Task<QVariant> pushWithUniqueRouteId(QString location);

// The location `pushWithUniqueRouteId` would push next, taking its number.
QString takeUniqueRouteLocation(const QString &location);
} // namespace BuildContextExt
