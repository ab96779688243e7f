// The last synchronisation as the status bar and the sync settings name it, and the coming-soon
// screen of its route.
#include "core/common/localization/localization.h"
#include "core/data/settings/test_device_settings.h"
#include "core/presentation/app_bloc/last_synced_title.h"
#include "core/presentation/widgets/svg_view.h"
#include "features/coming_soon/coming_soon_screen.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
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

TEST(ComingSoonScreen, SaysTheFeatureIsComingInABoxWithItsPictureOnTheCorner)
{
    ComingSoonScreen screen;
    screen.resize(1000, 700);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QList<QLabel *> labels = screen.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), translate("coming_soon"));
    EXPECT_TRUE(labels.first()->font().bold());
    EXPECT_GE(labels.first()->font().pixelSize(), 32);

    auto *body = screen.findChild<ComingSoonBody *>();
    ASSERT_NE(body, nullptr);
    const auto *picture = body->findChild<SvgView *>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isValid()); // the picture is among the resources
    EXPECT_EQ(picture->size(), QSize(200, 200));
    const QRect box = body->boxRect();
    EXPECT_TRUE(box.contains(labels.first()->geometry()));
    EXPECT_TRUE(picture->geometry().contains(box.topRight()));
    EXPECT_TRUE(body->rect().contains(picture->geometry()));
    // The box is drawn: its inside differs from the page beside it.
    const QImage shot = body->grab().toImage();
    EXPECT_NE(shot.pixelColor(box.left() + 30, box.bottom() - 10),
              shot.pixelColor(box.left() - 30, box.bottom() - 10));
    EXPECT_TRUE(screen.grab().save(QDir(testing_support::screenshotFolder()).filePath("coming_soon.png")));
}

} // namespace
