/*
 * Creates the bloc and the body that shows it when the content is built, and disposes the bloc
 * with the screen.
 */
#include "features/auth/change_email_screen.h"

#include "features/auth/change_email_bloc.h"
#include "features/auth/change_email_body.h"

ChangeEmailScreen::ChangeEmailScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

ChangeEmailScreen::~ChangeEmailScreen()
{
    // The bloc is null if the content was never built.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *ChangeEmailScreen::buildContent()
{
    m_bloc = new ChangeEmailBloc(m_services.accountService);
    m_body = new ChangeEmailBody(m_bloc, m_services);
    return m_body;
}
