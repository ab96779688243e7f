/*
 * Creates the registration bloc and its form when the content is built, and disposes of the bloc
 * when the page is destroyed.
 */
#include "features/auth/registration_screen.h"

#include "features/auth/registration_bloc.h"
#include "features/auth/registration_body.h"

RegistrationScreen::RegistrationScreen(AuthDependencies services, std::optional<QString> email,
                                       QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
    , m_email(std::move(email))
{ }

RegistrationScreen::~RegistrationScreen()
{
    // The bloc is made without a parent, so no parent object deletes it. The pointer is still null
    // if the content was never built.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *RegistrationScreen::buildContent()
{
    // The lambda holds its own copy of the services, because the registration may finish after
    // this screen is gone.
    m_bloc = new RegistrationBloc(m_services.accountService, m_email, m_services.sendAccountCreationEvent,
                                  [services = m_services](QString email) { services.signedIn(email); });
    m_body = new RegistrationBody(m_bloc, m_services);
    return m_body;
}
