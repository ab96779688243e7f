// The last synchronisation as the status bar and the sync settings name it, and the coming-soon
// screen of its route.
#include "core/common/localization/localization.h"
#include "core/data/settings/test_device_settings.h"
#include "core/presentation/app_bloc/last_synced_title.h"
#include "features/coming_soon/coming_soon_screen.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

TEST(LastSyncedTitle, NoneTodayOrAnotherDay)
{
    // Times are formatted as the device formats them.
    const TestDeviceSettings device;
    EXPECT_EQ(lastSyncedTitle(std::nullopt, device), translate("sync_hasnt_performed"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0, 1));
    const QString todayText = lastSyncedTitle(today, device);
    EXPECT_TRUE(todayText.startsWith(translate("last_synced_today").section('{', 0, 0)))
        << todayText.toStdString();
    const QString earlier = lastSyncedTitle(QDateTime(QDate(2020, 3, 4), QTime(10, 5)), device);
    EXPECT_TRUE(earlier.startsWith(translate("last_synced").section('{', 0, 0))) << earlier.toStdString();
    EXPECT_NE(earlier, todayText);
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
