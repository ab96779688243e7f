#pragma once

#include "core/common/qv_exception.h"
#include "internal/service_locator.h"
#include "internal/service_registrations.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

// A service of the registration table has no registration in the environment the program starts
// in, or could not be made there. The message names the service.
class MissingServiceException : public QVException
{
public:
    using QVException::QVException;
};

// The services of one program, built once at start-up from the registrations of its environment
// into the program's locator and checked there: a service left out, or one that cannot be made,
// fails the start-up with its name instead of failing a screen when it is first used.
//
// Everything a program holds for itself (its database, its import queue, its clients) lives in its
// locator, so two programs built over two locators in one process share none of it.
class AppServices
{
public:
    // Registers the rows of `registrations` that apply to `environment` into `locator`. Every
    // interface of the application's table must be among them, and every one must resolve;
    // otherwise MissingServiceException. An unknown environment is a QVException.
    AppServices(ServiceLocator &locator, const QString &environment,
                const std::vector<ServiceRegistration> &registrations = serviceRegistrations());

    ServiceLocator &locator() const { return m_locator; }
    const QString &environment() const { return m_locator.environment(); }

    template<typename T> std::shared_ptr<T> get() const { return m_locator.get<T>(); }

private:
    ServiceLocator &m_locator;
};
