#pragma once

#include "core/presentation/navigation/qv_route.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>

// The route table of the application: four branches, each with its routes in match order.
namespace AppRoutes {
// Branch indices of the navigation shell.
enum Branch { mainBranch = 0, projectsBranch = 1, contextsBranch = 2, filesBranch = 3 };
constexpr int branchCount = 4;

const QList<RouteBranch> &branches();

// The question the redirect of the sign-in and registration routes asks: whether a user is
// signed in. Until one is set nobody is.
void setAuthorizationCheck(std::function<QCoro::Task<bool>()> check);
} // namespace AppRoutes
