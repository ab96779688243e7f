/*
 * Creates the bloc and the body that share the account menu's state, and disposes of the bloc when
 * the screen is destroyed, if the content was built.
 */
#include "features/auth/account_screen.h"

#include "features/auth/account_bloc.h"
#include "features/auth/account_body.h"

AccountScreen::AccountScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

AccountScreen::~AccountScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *AccountScreen::buildContent()
{
    m_bloc = new AccountBloc(m_services.logoutUseCase);
    m_body = new AccountBody(m_bloc, m_services);
    return m_body;
}
