#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class ServiceLocator;

// One row of the registration table: which interface is registered, how, and in which
// environments ("dev", "prod", "prodWeb", "test"; an empty list means every environment).
struct ServiceRegistration
{
    enum class Kind { singleton, factory };

    const char *interfaceName;
    Kind kind;
    std::vector<QString> environments;
    // Adds the registration to the locator; a singleton is created here.
    std::function<void(ServiceLocator &)> add;
    // Asks the locator for the interface (tests use it to check what a registration hands out).
    std::function<std::shared_ptr<void>(ServiceLocator &)> resolve;

    bool appliesTo(const QString &environment) const;
};

// The registration table in registration order (singletons are created in this order).
const std::vector<ServiceRegistration> &serviceRegistrations();

// Registers the rows of `rows` that apply to `environment` into `locator`, in their order.
void registerServices(ServiceLocator &locator, const QString &environment,
                      const std::vector<ServiceRegistration> &rows);

// Fills the process-wide locator with the rows of `environment` and returns it. The desktop build
// calls it once at start-up with "prod".
ServiceLocator &configureDependencies(const QString &environment = QStringLiteral("prod"));
