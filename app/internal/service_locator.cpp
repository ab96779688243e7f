/*
 * Holds the untyped half of the locator, where a type's entry is found and its instance returned
 * or made.
 */
#include "internal/service_locator.h"

ServiceLocator &ServiceLocator::instance()
{
    static ServiceLocator locator;
    return locator;
}

void ServiceLocator::reset()
{
    m_entries.clear();
    m_environment.clear();
}

std::shared_ptr<void> ServiceLocator::resolve(std::type_index type)
{
    const auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw ServiceNotRegisteredException(
            QStringLiteral("No service registered for %1").arg(QString::fromLatin1(type.name())));
    Entry &entry = it->second;
    if (entry.instance)
        return entry.instance;
    std::shared_ptr<void> made = entry.factory();
    // Only lazy entries keep what they made; a plain factory entry runs again on the next lookup.
    if (entry.lazy)
        entry.instance = made;
    return made;
}
