#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// Thrown by `ServiceLocator::get` for a type that has no registration.
class ServiceNotRegisteredException : public QVException
{
public:
    using QVException::QVException;
};

// The process-wide service locator. It is filled once at start-up with the registrations of one
// environment ("dev", "prod", "prodWeb" or "test") and read everywhere through `get<T>()`.
//
//  - registerSingleton: one instance, given now;
//  - registerLazySingleton: one instance, made on the first lookup;
//  - registerFactory: a new instance on every lookup.
class ServiceLocator
{
public:
    template<typename T> using Factory = std::function<std::shared_ptr<T>()>;

    static ServiceLocator &instance();

    const QString &environment() const { return m_environment; }
    void setEnvironment(QString environment) { m_environment = std::move(environment); }

    template<typename T> void registerSingleton(std::shared_ptr<T> service)
    {
        Entry entry;
        entry.instance = std::move(service);
        m_entries[std::type_index(typeid(T))] = std::move(entry);
    }

    template<typename T> void registerLazySingleton(Factory<T> factory)
    {
        Entry entry;
        entry.lazy = true;
        entry.factory = [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); };
        m_entries[std::type_index(typeid(T))] = std::move(entry);
    }

    template<typename T> void registerFactory(Factory<T> factory)
    {
        Entry entry;
        entry.factory = [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); };
        m_entries[std::type_index(typeid(T))] = std::move(entry);
    }

    template<typename T> bool isRegistered() const
    {
        return m_entries.count(std::type_index(typeid(T))) != 0;
    }

    template<typename T> std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(resolve(std::type_index(typeid(T))));
    }

    template<typename T> void unregister() { m_entries.erase(std::type_index(typeid(T))); }

    // Drops every registration (start-up of a new environment, tests).
    void reset();

private:
    struct Entry
    {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> factory;
        bool lazy = false;
    };

    std::shared_ptr<void> resolve(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
    QString m_environment;
};

// Shorthand for `ServiceLocator::instance().get<T>()`.
template<typename T> std::shared_ptr<T> locate()
{
    return ServiceLocator::instance().get<T>();
}

// The registered service, or null when there is none (a test that registers only some services).
template<typename T> std::shared_ptr<T> locateIfRegistered()
{
    ServiceLocator &locator = ServiceLocator::instance();
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

// The service kept in `slot`, located on first use: objects made before the registrations of a
// test or of the start-up are complete still find the services registered later.
template<typename T> std::shared_ptr<T> locateOnce(std::shared_ptr<T> &slot)
{
    if (!slot)
        slot = locate<T>();
    return slot;
}
