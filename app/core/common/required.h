#pragma once

#include "core/common/qv_exception.h"

#include <concepts>
#include <memory>
#include <typeinfo>
#include <utility>

// A null service was handed to a dependency struct where it needs one.
class NullServiceException : public QVException
{
public:
    using QVException::QVException;
};

// A service that a dependency struct cannot do without. It has no empty state: a struct that
// leaves it out does not compile, and one built from a null pointer throws where it is built,
// so a missing service fails at start-up instead of when a screen first uses it.
template<typename T> class Required
{
public:
    Required() = delete;
    // Copied on a move as well, so that no moved-from struct holds a null.
    Required(const Required &) = default;
    Required &operator=(const Required &) = default;
    template<typename U>
    requires std::convertible_to<U *, T *>
    Required(std::shared_ptr<U> service) // NOLINT(google-explicit-constructor): filled like a pointer
        : m_service(std::move(service))
    {
        if (!m_service)
            throw NullServiceException(
                QStringLiteral("A dependency was given no %1").arg(QString::fromLatin1(typeid(T).name())));
    }

    T *operator->() const noexcept { return m_service.get(); }
    T &operator*() const noexcept { return *m_service; }
    T *get() const noexcept { return m_service.get(); }
    const std::shared_ptr<T> &shared() const noexcept { return m_service; }

    // Handed on to what takes the shared pointer (a use case, a row builder).
    template<typename U>
    requires std::convertible_to<T *, U *>
    operator std::shared_ptr<U>() const // NOLINT(google-explicit-constructor)
    {
        return m_service;
    }

private:
    std::shared_ptr<T> m_service;
};
