/*
 * Creates the bloc and then the page that listens to it, and disposes of the bloc when the screen
 * is destroyed.
 */
#include "features/auth/change_password_screen.h"

#include "features/auth/change_password_bloc.h"
#include "features/auth/change_password_body.h"

ChangePasswordScreen::ChangePasswordScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

ChangePasswordScreen::~ChangePasswordScreen()
{
    // Still null if buildContent never ran.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *ChangePasswordScreen::buildContent()
{
    m_bloc = new ChangePasswordBloc(m_services.accountService);
    m_body = new ChangePasswordBody(m_bloc, m_services);
    return m_body;
}
