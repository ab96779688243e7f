#pragma once

#include "features/auth/auth_dependencies.h"

class FeatureContext;

// The account screens: entry, login, registration, password reset and the account menu.
// `services` is read when a screen is built.
void installAuth(FeatureContext &context, std::function<AuthDependencies()> services);
