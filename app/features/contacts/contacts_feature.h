/*
 * Declares the call that adds the contacts page to the routes.
 */
#pragma once

#include "features/contacts/contacts_body.h"

class FeatureContext;

void installContacts(FeatureContext &context, const ContactsBody::Dependencies &services);
