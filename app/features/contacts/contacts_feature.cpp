/*
 * Registers the contacts route; the factory captures its own copy of the dependencies, because it
 * runs after this call has returned.
 */
#include "features/contacts/contacts_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/contacts/contacts_screen.h"

void installContacts(FeatureContext &context, const ContactsBody::Dependencies &services)
{
    context.routes().add(RoutePaths::contacts,
                         [services](const RouteMatch &) { return new ContactsScreen(services); });
}
