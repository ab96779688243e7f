/*
 * Checks that the service locator hands out a shared, a lazily built or a fresh instance,
 * depending on the registration, and that the clock can be fixed and released. The locator is a
 * single object for the whole process, so the fixture resets it after each test. The clock's fixed
 * time is shared too, and its test resets it itself.
 */
#include "core/common/clock.h"
#include "internal/service_locator.h"

#include <gtest/gtest.h>

namespace {

struct Service
{
    virtual ~Service() = default;
    virtual int id() const = 0;
};
struct Impl : Service
{
    explicit Impl(int v)
        : value(v)
    { }
    int id() const override { return value; }
    int value;
};

class ServiceLocatorTest : public ::testing::Test
{
protected:
    void TearDown() override { locator.reset(); }
    ServiceLocator &locator = ServiceLocator::instance();
};

TEST_F(ServiceLocatorTest, RegistrationKindsGiveTheRightInstances)
{
    locator.registerSingleton<Service>(std::make_shared<Impl>(1));
    EXPECT_EQ(locate<Service>().get(), locate<Service>().get());
    EXPECT_EQ(locate<Service>()->id(), 1);

    int made = 0;
    // Registering the same type again replaces the earlier registration.
    locator.registerLazySingleton<Service>([&made] { return std::make_shared<Impl>(++made); });
    EXPECT_EQ(made, 0); // nothing built before the first lookup
    EXPECT_EQ(locate<Service>().get(), locate<Service>().get());
    EXPECT_EQ(made, 1);

    locator.registerFactory<Service>([&made] { return std::make_shared<Impl>(++made); });
    // Both results are kept, so the first object cannot be freed and its address reused by the
    // second. Their ids are 2 and 3, as the lazy one took 1.
    const auto first = locate<Service>();
    const auto second = locate<Service>();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->id(), first->id() + 1);
}

TEST_F(ServiceLocatorTest, MissingRegistrationThrows)
{
    EXPECT_FALSE(locator.isRegistered<Service>());
    EXPECT_THROW(locate<Service>(), ServiceNotRegisteredException);
}

TEST(ClockTest, FixedClockIsToTheSecondAndResets)
{
    const QDateTime fixed(QDate(2026, 3, 29), QTime(1, 59, 58, 750));
    Clock::setFixed(fixed);
    // The 750 ms are cut off, not rounded up to second 59.
    EXPECT_EQ(Clock::now(), QDateTime(QDate(2026, 3, 29), QTime(1, 59, 58)));
    EXPECT_EQ(Clock::today(), QDate(2026, 3, 29));
    Clock::reset();
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(Clock::now().time().msec(), 0);
}

} // namespace
