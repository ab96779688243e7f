#pragma once

#include "core/presentation/navigation/qv_route.h"
#include "core/presentation/navigation/route_branches.h"

#include <QtCore/QList>

// The route table of a program: four branches (see route_branches.h), each with its routes in
// match order. Routes show the screens the program's features installed into `features`, others a
// placeholder; the sign-in and registration routes lead a signed-in user, as the features' check
// tells, to the account menu.
class FeatureContext;

namespace AppRoutes {
QList<RouteBranch> branches(const FeatureContext &features);
} // namespace AppRoutes
