#pragma once

#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/presentation/navigation/feature_context.h"
#include "internal/app_features.h"
#include "internal/app_routes.h"
#include "internal/app_services.h"
#include "internal/service_locator.h"
#include "internal/service_registrations.h"
#include "test_support.h"

#include <memory>
#include <vector>

namespace testing_support {

// The features of the program whose services are in `locator`, installed as its shell installs
// them; the locator outlives what they build.
inline std::shared_ptr<FeatureContext> programFeatures(ServiceLocator &locator = ServiceLocator::instance())
{
    auto features = std::make_shared<FeatureContext>();
    AppFeatures::install(*features, locator);
    return features;
}

// The route table of a program without screens of its features: every route a placeholder.
// `signedIn` answers the sign-in routes' check; none: nobody is signed in.
inline QList<RouteBranch> placeholderRoutes(FeatureContext::SignedInCheck signedIn = {})
{
    FeatureContext features;
    if (signedIn)
        features.setSignedInCheck(std::move(signedIn));
    return AppRoutes::branches(features);
}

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
    // The program's features and its route table, with the screens they read over its services.
    std::shared_ptr<FeatureContext> features() const { return programFeatures(m_locator); }
    QList<RouteBranch> routes() const { return AppRoutes::branches(*features()); }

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
