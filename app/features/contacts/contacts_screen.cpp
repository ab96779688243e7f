/*
 * Stores the dependencies until buildContent passes them to the body.
 */
#include "features/contacts/contacts_screen.h"

ContactsScreen::ContactsScreen(ContactsBody::Dependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }
