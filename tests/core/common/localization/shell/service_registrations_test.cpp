/*
 * Checks the table of service registrations by building the locator for a named environment and
 * resolving rows through it. The parameterised tests run once for each of "dev", "prod", "prodWeb"
 * and "test"; the last test takes "prod" alone and looks at the rows that do not belong to it.
 * Everything goes through the one ServiceLocator instance, so each test has to start from a reset
 * locator and leave a reset one behind.
 */
#include "core/common/qv_exception.h"
#include "core/common/server_time_diff_source.h"
#include "core/data/settings/prod_device_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/domain/sync/sync_config.h"
#include "internal/service_locator.h"
#include "internal/service_registrations.h"

#include <gtest/gtest.h>

namespace {

class ServiceRegistrationsTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override { ServiceLocator::instance().reset(); }
    void TearDown() override { ServiceLocator::instance().reset(); }
};

TEST_P(ServiceRegistrationsTest, RowsResolveWithSingletonsSharedAndFactoriesFresh)
{
    const QString environment = QString::fromLatin1(GetParam());
    ServiceLocator &locator = configureDependencies(environment);
    EXPECT_EQ(locator.environment(), environment);
    for (const ServiceRegistration &row : serviceRegistrations()) {
        if (!row.appliesTo(environment))
            continue;
        SCOPED_TRACE(row.interfaceName);
        // Both results stay alive until they are compared. If the first were released early, a
        // factory's second object could be given the same address and look shared.
        const std::shared_ptr<void> first = row.resolve(locator);
        const std::shared_ptr<void> second = row.resolve(locator);
        // Two null pointers would compare equal and let a singleton row pass, so both are required
        // before the comparison.
        ASSERT_TRUE(first && second);
        if (row.kind == ServiceRegistration::Kind::singleton)
            EXPECT_EQ(first, second);
        else
            EXPECT_NE(first, second);
    }
}

TEST_P(ServiceRegistrationsTest, TheServerCorrectedClockReadsTheSyncConfiguration)
{
    ServiceLocator &locator = configureDependencies(QString::fromLatin1(GetParam()));
    // Saves and completions stamp their change dates through it.
    EXPECT_TRUE(std::dynamic_pointer_cast<SyncConfig>(locator.get<ServerTimeDiffSource>()));
}

TEST_P(ServiceRegistrationsTest, DeviceSettingsFollowTheEnvironment)
{
    const QString environment = QString::fromLatin1(GetParam());
    auto settings = configureDependencies(environment).get<DeviceSettings>();
    if (environment == QLatin1String("test")) {
        auto testSettings = std::dynamic_pointer_cast<TestDeviceSettings>(settings);
        ASSERT_TRUE(testSettings);
        EXPECT_EQ(testSettings->locale(), QStringLiteral("en_US"));
    } else {
        EXPECT_TRUE(std::dynamic_pointer_cast<ProdDeviceSettings>(settings));
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, ServiceRegistrationsTest,
                         ::testing::Values("dev", "prod", "prodWeb", "test"));

TEST(ServiceRegistrations, RowsOfOtherEnvironmentsAreAbsent)
{
    ServiceLocator &locator = ServiceLocator::instance();
    // A plain TEST runs without the fixture, so it resets the locator itself here and at its end.
    locator.reset();
    configureDependencies(QStringLiteral("prod"));
    for (const ServiceRegistration &row : serviceRegistrations()) {
        if (row.appliesTo(QStringLiteral("prod")))
            continue;
        // Another row may register the same interface for "prod"; only interfaces without one are
        // unregistered.
        bool coveredInProd = false;
        for (const ServiceRegistration &other : serviceRegistrations())
            coveredInProd |= other.appliesTo(QStringLiteral("prod")) &&
                QLatin1String(other.interfaceName) == QLatin1String(row.interfaceName);
        // An interface with one row for "test" and another for "prod" is skipped, since resolving
        // it would find the "prod" registration.
        if (!coveredInProd)
            EXPECT_THROW(row.resolve(locator), ServiceNotRegisteredException) << row.interfaceName;
    }
    EXPECT_THROW(configureDependencies(QStringLiteral("staging")), QVException);
    locator.reset();
}

} // namespace
