/*
 * Reports a sign-in to the application state, e-mail before sync request; without a state holder
 * nothing happens.
 */
#include "features/auth/auth_dependencies.h"

#include "core/presentation/app_bloc/app_bloc.h"

void AuthDependencies::signedIn(const QString &email) const
{
    if (AppBloc *bloc = appBloc ? appBloc() : nullptr) {
        bloc->add(AppEvent::emailChanged(email));
        bloc->add(AppEvent::syncRequested(true, false));
    }
}
