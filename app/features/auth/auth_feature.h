#pragma once

#include "features/auth/auth_dependencies.h"

class FeatureContext;

// The account screens: entry, login, registration, password reset and the account menu, and the
// check of the sign-in routes whether a user is signed in.
void installAuth(FeatureContext &context, const AuthDependencies &services);
