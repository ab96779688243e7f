/*
 * Creates the bloc and the form of the import page together, and disposes of the bloc when the
 * screen goes.
 */
#include "features/auth/import_data_screen.h"

#include "features/auth/import_data_bloc.h"
#include "features/auth/import_data_body.h"

ImportDataScreen::ImportDataScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

ImportDataScreen::~ImportDataScreen()
{
    // The pointer is null if buildContent() never ran.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *ImportDataScreen::buildContent()
{
    m_bloc = new ImportDataBloc(m_services.accountService);
    m_body = new ImportDataBody(m_bloc, m_services);
    return m_body;
}
