#include "core/presentation/app/app_providers.h"

#include "core/presentation/bloc/bloc_base.h"

AppProviders::AppProviders(QObject *parent)
    : QObject(parent)
{ }

AppProviders::~AppProviders()
{
    // A holder may be inside a handler that awaits a read: it goes once that handler has ended,
    // not under it.
    for (const auto &[type, holder] : m_holders) {
        auto *bloc = qobject_cast<BlocBase *>(holder);
        if (!bloc || bloc->parent() != this || !bloc->isBusy())
            continue;
        bloc->setParent(nullptr);
        bloc->dispose();
    }
}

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
