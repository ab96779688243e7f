#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QObject>

#include <functional>
#include <typeindex>
#include <unordered_map>

// The application-wide state holders: each is made when a view first reads it and lives until the
// application ends. The root view says how to make each one; the shell reads them and hands them to
// the screens it makes.
class AppProviders : public QObject
{
    Q_OBJECT

public:
    explicit AppProviders(QObject *parent = nullptr);
    ~AppProviders() override;

    // How to make the holder of type T (a QObject) the first time it is read; `create` gets the
    // providers as the parent of the new holder.
    template<typename T> void provide(std::function<T *(AppProviders &)> create)
    {
        m_factories[std::type_index(typeid(T))] = [create = std::move(create)](AppProviders &providers) {
            return static_cast<QObject *>(create(providers));
        };
    }

    // The holder of type T, made now if nobody read it before. Fails for a type nobody provides.
    template<typename T> T *read() { return static_cast<T *>(holder(std::type_index(typeid(T)))); }

    // Whether the holder of type T is provided (made or not).
    template<typename T> bool provides() const { return m_factories.count(std::type_index(typeid(T))) != 0; }
    // Whether the holder of type T has been made.
    template<typename T> bool exists() const { return m_holders.count(std::type_index(typeid(T))) != 0; }

private:
    QObject *holder(std::type_index type);

    std::unordered_map<std::type_index, std::function<QObject *(AppProviders &)>> m_factories;
    std::unordered_map<std::type_index, QObject *> m_holders;
};
