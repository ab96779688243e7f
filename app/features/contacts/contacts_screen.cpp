#include "features/contacts/contacts_screen.h"

ContactsScreen::ContactsScreen(ContactsBody::Services services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }
