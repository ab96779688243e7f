#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/contacts/contacts_body.h"

// "/contacts": the ways to reach the maker, in the desktop panel.
class ContactsScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit ContactsScreen(ContactsBody::Dependencies services, QWidget *parent = nullptr);

protected:
    QWidget *buildContent() override { return new ContactsBody(m_services); }

private:
    ContactsBody::Dependencies m_services;
};
