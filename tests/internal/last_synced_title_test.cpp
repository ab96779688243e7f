// The last synchronisation as the status bar and the sync settings name it, and the coming-soon
// screen of its route.
#include "core/common/localization/localization.h"
#include "core/common/service_locator.h"
#include "core/presentation/app_bloc/last_synced_title.h"
#include "features/coming_soon/coming_soon_screen.h"
#include "internal/service_registrations.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

TEST(LastSyncedTitle, NoneTodayOrAnotherDay)
{
    // Times are formatted as the device formats them.
    ServiceLocator::instance().reset();
    configureDependencies(QStringLiteral("test"));
    EXPECT_EQ(lastSyncedTitle(std::nullopt), translate("sync_hasnt_performed"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0, 1));
    const QString todayText = lastSyncedTitle(today);
    EXPECT_TRUE(todayText.startsWith(translate("last_synced_today").section('{', 0, 0)))
        << todayText.toStdString();
    const QString earlier = lastSyncedTitle(QDateTime(QDate(2020, 3, 4), QTime(10, 5)));
    EXPECT_TRUE(earlier.startsWith(translate("last_synced").section('{', 0, 0))) << earlier.toStdString();
    EXPECT_NE(earlier, todayText);
    ServiceLocator::instance().reset();
}

TEST(ComingSoonScreen, SaysTheFeatureIsComing)
{
    ComingSoonScreen screen;
    screen.ensureBuilt();
    const QList<QLabel *> labels = screen.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), translate("coming_soon"));
}

} // namespace
