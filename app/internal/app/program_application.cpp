/*
 * Answers each question from the attached providers at the moment of asking and keeps no copies.
 * appBloc() may make its holder, while navigation() and the lookups built on it only find one
 * already made, so asking early cannot create navigation before the router.
 */
#include "internal/app/program_application.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "internal/app/application.h"
#include "internal/service_locator.h"

std::shared_ptr<ProgramApplication> ProgramApplication::of(ServiceLocator &locator)
{
    return locator.isRegistered<ProgramApplication>() ? locator.get<ProgramApplication>()
                                                      : std::make_shared<ProgramApplication>();
}

AppBloc *ProgramApplication::appBloc() const
{
    return read<AppBloc>();
}

NavigationBloc *ProgramApplication::navigation() const
{
    return made<NavigationBloc>();
}

AppRouter *ProgramApplication::router() const
{
    NavigationBloc *bloc = navigation();
    return bloc ? bloc->router() : nullptr;
}

QWidget *ProgramApplication::navigatorContext() const
{
    AppRouter *shown = router();
    return shown ? shown->navigatorContext() : nullptr;
}

Application *ProgramApplication::application() const
{
    // The application makes the providers as its own child, so their parent leads back to it.
    return m_providers ? qobject_cast<Application *>(m_providers->parent()) : nullptr;
}
