/*
 * Registers a builder for each account route and passes the navigation a sign-in check when one is
 * supplied. Each builder keeps its own copy of the dependencies, so it can run after installAuth()
 * has returned and creates the screen only when the route asks for it. Registration has its own
 * lambda because it reads a parameter from the match; the other routes share one template that
 * ignores the match.
 */
#include "features/auth/auth_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/auth/account_screen.h"
#include "features/auth/change_email_screen.h"
#include "features/auth/change_password_screen.h"
#include "features/auth/delete_account_screen.h"
#include "features/auth/import_data_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/registration_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/your_account_screen.h"

namespace {

template<typename Screen> QVRoute::ScreenBuilder builder(const AuthDependencies &services)
{
    return [services](const RouteMatch &) { return new Screen(services); };
}

} // namespace

void installAuth(FeatureContext &context, const AuthDependencies &services)
{
    // Without a check in the dependencies the context keeps whatever it already had.
    if (services.isSignedIn)
        context.setSignedInCheck(services.isSignedIn);
    namespace P = RoutePaths;
    context.routes().add(P::yourAccount, builder<YourAccountScreen>(services));
    context.routes().add(P::login, builder<LoginScreen>(services));
    // One entry serves "/registration" and "/registration/<email>".
    context.routes().add(P::registration, [services](const RouteMatch &match) {
        const QString email = match.parameter(QStringLiteral("email"));
        return new RegistrationScreen(services,
                                      email.isEmpty() ? std::nullopt : std::optional<QString>(email));
    });
    context.routes().add(P::resetPassword, builder<ResetPasswordScreen>(services));
    context.routes().add(P::account, builder<AccountScreen>(services));
    context.routes().add(P::importData, builder<ImportDataScreen>(services));
    context.routes().add(P::changePassword, builder<ChangePasswordScreen>(services));
    context.routes().add(P::changeEmail, builder<ChangeEmailScreen>(services));
    context.routes().add(P::deleteAccount, builder<DeleteAccountScreen>(services));
}
