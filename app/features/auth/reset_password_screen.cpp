/*
 * Creates the password-reset bloc and form on demand and disposes of the bloc together with the
 * page.
 */
#include "features/auth/reset_password_screen.h"

#include "features/auth/reset_password_bloc.h"
#include "features/auth/reset_password_body.h"

ResetPasswordScreen::ResetPasswordScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

ResetPasswordScreen::~ResetPasswordScreen()
{
    // The bloc has no parent to delete it, and it does not exist at all when the content was not
    // built.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *ResetPasswordScreen::buildContent()
{
    m_bloc = new ResetPasswordBloc(m_services.accountService);
    m_body = new ResetPasswordBody(m_bloc, m_services);
    return m_body;
}
