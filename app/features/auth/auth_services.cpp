/*
 * Tells the app bloc, when there is one, the signed-in address and then requests a sync.
 */
#include "features/auth/auth_services.h"

#include "core/presentation/app_bloc/app_bloc.h"

void AuthServices::signedIn(const QString &email) const
{
    if (AppBloc *bloc = appBloc ? appBloc() : nullptr) {
        bloc->add(AppEvent::emailChanged(email));
        bloc->add(AppEvent::syncRequested(true, false));
    }
}
