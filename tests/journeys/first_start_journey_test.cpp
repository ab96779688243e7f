// The first start of the program: the onboarding, a task made from the keyboard alone, and the
// next start, which goes straight to the work.
#include "core/domain/settings/app_settings.h"
#include "journey_fixture.h"

namespace {

using testing_support::await;

class FirstStartJourney : public JourneyTest
{ };

TEST_F(FirstStartJourney, TheOnboardingComesOnceAndAKeyboardTaskIsThereAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A fresh data folder: the built-in objects are stored, the onboarding shows.
    ASSERT_NE(onboarding(), nullptr);
    EXPECT_EQ(rows(QStringLiteral("SELECT 1 FROM Project WHERE uuid = 'vorn_box'")).size(), 1);
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM Task")).isEmpty());
    EXPECT_TRUE(await(locate<AppSettings>()->value(AppSettingKeys::needsShowOnboarding)));

    ASSERT_NO_FATAL_FAILURE(passOnboarding());
    EXPECT_FALSE(await(locate<AppSettings>()->value(AppSettingKeys::needsShowOnboarding)));

    // A second task, by keyboard only.
    ASSERT_NO_FATAL_FAILURE(createTaskByKeyboard(QStringLiteral("Water the plants")));
    const QString stored =
        QStringLiteral("SELECT end_date, state FROM Task WHERE title = 'Water the plants'");
    const QVariantMap made = rows(stored).value(0);
    EXPECT_EQ(made.value(QStringLiteral("state")).toInt(), 0);
    EXPECT_FALSE(made.value(QStringLiteral("end_date")).isNull()); // made on today's plan

    // Quit and start again: no onboarding, the task is on today's plan.
    quit();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(onboarding(), nullptr);
    EXPECT_EQ(rows(stored).value(0), made);
    closeHintIfShown();
    EXPECT_TRUE(waitShown(QStringLiteral("Water the plants")));
}

} // namespace
