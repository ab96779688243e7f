/*
 * Creates the deletion bloc from the service and logout functions, then the page on top of it, and
 * disposes of the bloc in the destructor.
 */
#include "features/auth/delete_account_screen.h"

#include "features/auth/delete_account_bloc.h"
#include "features/auth/delete_account_body.h"

DeleteAccountScreen::DeleteAccountScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

DeleteAccountScreen::~DeleteAccountScreen()
{
    // Still null if buildContent never ran.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *DeleteAccountScreen::buildContent()
{
    m_bloc = new DeleteAccountBloc(m_services.accountService, m_services.logoutUseCase);
    m_body = new DeleteAccountBody(m_bloc, m_services);
    return m_body;
}
