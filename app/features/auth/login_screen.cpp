/*
 * Creates the login bloc and its form, and disposes of the bloc with the screen.
 */
#include "features/auth/login_screen.h"

#include "features/auth/login_bloc.h"
#include "features/auth/login_body.h"

LoginScreen::LoginScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

LoginScreen::~LoginScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *LoginScreen::buildContent()
{
    // The callback captures a copy of the services, not `this`, because a login can finish after
    // the screen is gone.
    m_bloc = new LoginBloc(m_services.accountService,
                           [services = m_services](QString email) { services.signedIn(email); });
    m_body = new LoginBody(m_bloc, m_services);
    return m_body;
}
