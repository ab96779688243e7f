#pragma once

#include "core/presentation/app/app_providers.h"

#include <QtCore/QPointer>

#include <memory>

class AppBloc;
class AppRouter;
class Application;
class NavigationBloc;
class QWidget;
class ServiceLocator;

// The application one program shows, as that program's wirings and services reach it. They are
// made before the application, so each asks here when it acts; before the application is made and
// once it has ended every answer is none. One among each program's services.
class ProgramApplication
{
public:
    // The program's application among the services of `locator`; where the locator holds none (a
    // screen shown on its own), one that is never shown.
    static std::shared_ptr<ProgramApplication> of(ServiceLocator &locator);

    // Called by the application as it is made, before it makes its first state holder.
    void attach(AppProviders *providers) { m_providers = providers; }

    // The application-wide state holders; none without the application.
    AppProviders *providers() const { return m_providers; }
    // The holder of type T, made at this read if nobody read it before; none where the application
    // does not provide it.
    template<typename T> T *read() const
    {
        return m_providers && m_providers->provides<T>() ? m_providers->read<T>() : nullptr;
    }
    // The holder of type T once it has been made; none before.
    template<typename T> T *made() const
    {
        return m_providers && m_providers->exists<T>() ? m_providers->read<T>() : nullptr;
    }

    AppBloc *appBloc() const;
    // The navigation state holder once the application has made it.
    NavigationBloc *navigation() const;
    // The router that holder follows.
    AppRouter *router() const;
    // The widget dialogs open over when they have no other: the router's navigator.
    QWidget *navigatorContext() const;
    Application *application() const;

private:
    QPointer<AppProviders> m_providers;
};
