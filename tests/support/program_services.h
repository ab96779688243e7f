#pragma once

#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/domain/file_storage/file_storage.h"
#include "internal/app_services.h"
#include "internal/service_locator.h"
#include "test_support.h"

#include <memory>

namespace testing_support {

// A program's services as the "test" environment registers them, in the locator the shell's
// screens read, over a database and an attachment store in a folder of the test's own; for tests
// that show the shell's screens without a data set of their own. The locator is emptied when the
// object goes.
class ProgramServices
{
public:
    explicit ProgramServices(ServiceLocator &locator = ServiceLocator::instance())
        : m_locator(locator)
        , m_services(locator, QStringLiteral("test"))
    {
        locator.registerSingleton<DataSource>(m_source);
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>(m_folder.path()));
        await(m_source->init());
    }
    ~ProgramServices()
    {
        await(m_source->close());
        m_locator.reset();
    }
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    const AppServices &services() const { return m_services; }

private:
    ServiceLocator &m_locator;
    TempFolder m_folder;
    std::shared_ptr<DatabaseDataSource> m_source =
        std::make_shared<DatabaseDataSource>(m_folder.databasePath());
    AppServices m_services;
};

} // namespace testing_support
