#include "core/presentation/app/app_providers.h"

AppProviders::AppProviders(QObject *parent)
    : QObject(parent)
{ }

AppProviders::~AppProviders() = default;

QObject *AppProviders::holder(std::type_index type)
{
    const auto made = m_holders.find(type);
    if (made != m_holders.end())
        return made->second;
    const auto factory = m_factories.find(type);
    if (factory == m_factories.end())
        throw QVException(QStringLiteral("No application-wide state holder of type %1")
                              .arg(QString::fromLatin1(type.name())));
    QObject *holder = factory->second(*this);
    m_holders.emplace(type, holder);
    return holder;
}
