#pragma once

#include "features/contacts/contacts_body.h"

class FeatureContext;

void installContacts(FeatureContext &context, ContactsBody::Dependencies services);
