#pragma once

#include "core/presentation/navigation/qv_route.h"
#include "core/presentation/navigation/route_branches.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>

// The route table of the application: four branches (see route_branches.h), each with its routes
// in match order. Routes show the screens the installed features registered, others a placeholder.
class FeatureContext;

namespace AppRoutes {
const QList<RouteBranch> &branches();
// What the features contributed when they were installed, once, for the route table and the frame.
const FeatureContext &features();

// The question the redirect of the sign-in and registration routes asks: whether a user is
// signed in. Until one is set nobody is.
void setAuthorizationCheck(std::function<QCoro::Task<bool>()> check);
} // namespace AppRoutes
