#pragma once

#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/domain/file_storage/file_storage.h"
#include "internal/app_services.h"
#include "internal/service_locator.h"
#include "internal/service_registrations.h"
#include "test_support.h"

#include <memory>
#include <vector>

namespace testing_support {

// A program's services as the "test" environment registers them, in the locator the shell's
// screens read, over an open database and an attachment store in a folder of the test's own; for
// tests that show the shell's screens without a data set of their own. The locator is emptied when
// the object goes.
class ProgramServices
{
public:
    explicit ProgramServices(ServiceLocator &locator = ServiceLocator::instance())
        : m_locator(locator)
    {
        await(m_source->init());
        m_services = std::make_unique<AppServices>(locator, QStringLiteral("test"), registrations());
    }
    ~ProgramServices()
    {
        m_services.reset();
        await(m_source->close());
        m_locator.reset();
    }
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    const AppServices &services() const { return *m_services; }

private:
    // The application's table, with the database and the attachment store in the test's folder.
    std::vector<ServiceRegistration> registrations() const
    {
        std::vector<ServiceRegistration> rows = serviceRegistrations();
        for (ServiceRegistration &row : rows) {
            const QLatin1String name(row.interfaceName);
            if (name == QLatin1String("DataSource"))
                row.add = [source = m_source](ServiceLocator &into) {
                    into.registerSingleton<DataSource>(source);
                };
            else if (name == QLatin1String("FileStorage"))
                row.add = [storage = m_storage](ServiceLocator &into) {
                    into.registerSingleton<FileStorage>(storage);
                };
        }
        return rows;
    }

    ServiceLocator &m_locator;
    TempFolder m_folder;
    std::shared_ptr<DatabaseDataSource> m_source =
        std::make_shared<DatabaseDataSource>(m_folder.databasePath());
    std::shared_ptr<LocalFileStorage> m_storage = std::make_shared<LocalFileStorage>(m_folder.path());
    std::unique_ptr<AppServices> m_services;
};

} // namespace testing_support
