/*
 * Checks and builds a program's services in three passes: compare names, register, then resolve
 * every row that applies to the environment. The first pass makes no service, and the last forces
 * each one to be made at start-up.
 */
#include "internal/app_services.h"

#include <QtCore/QSet>

#include <exception>

namespace {

QSet<QString> namesFor(const std::vector<ServiceRegistration> &rows, const QString &environment)
{
    // A set, so several rows for one interface count as one name.
    QSet<QString> names;
    for (const ServiceRegistration &row : rows) {
        if (row.appliesTo(environment))
            names.insert(QString::fromLatin1(row.interfaceName));
    }
    return names;
}

} // namespace

AppServices::AppServices(ServiceLocator &locator, const QString &environment,
                         const std::vector<ServiceRegistration> &registrations)
    : m_locator(locator)
{
    // Checked before anything is made, so that the name of the missing service is what fails the
    // start-up, not the first service made with it.
    const QSet<QString> provided = namesFor(registrations, environment);
    // Walks the application's own table, not the rows passed in: a caller giving nine of ten
    // interfaces fails here with the name of the tenth.
    for (const ServiceRegistration &row : serviceRegistrations()) {
        const QString name = QString::fromLatin1(row.interfaceName);
        if (!provided.contains(name))
            throw MissingServiceException(
                QStringLiteral("No service %1 is registered for the \"%2\" environment")
                    .arg(name, environment));
    }

    registerServices(locator, environment, registrations);

    for (const ServiceRegistration &row : registrations) {
        if (!row.appliesTo(environment))
            continue;
        // Wrapping adds the interface name to the cause. Only exceptions derived from
        // `std::exception` are renamed this way.
        try {
            row.resolve(locator);
        } catch (const std::exception &error) {
            throw MissingServiceException(
                QStringLiteral("The service %1 could not be made: %2")
                    .arg(QString::fromLatin1(row.interfaceName), QString::fromUtf8(error.what())));
        }
    }
}
