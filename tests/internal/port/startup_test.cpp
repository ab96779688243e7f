// The entry sequence from the first step to the application on screen.
#include "core/common/localization/localization.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "internal/desktop/d_scaffold.h"
#include "internal/window/app_window_tray_listener.h"
#include "internal/window/window_manager.h"
#include "startup_fixture.h"
#include "support/usual_program_copy.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <unistd.h>

using testing_support::waitUntil;

namespace {

TEST_F(StartupTest, RunsItsStepsInOrderThenShowsTheFirstScreen)
{
    QElapsedTimer clock;
    clock.start();
    QHash<QString, qint64> stepTimes;
    AppMain::Options options;
    options.startup.onStep = [&](const QString &step) { stepTimes.insert(step, clock.elapsed()); };
    start(std::move(options));

    const QStringList ordered = {
        "systemChrome",        "localization",   "appInfo",          "deviceInfo",  "serviceRegistrations",
        "crashReports",        "deviceSettings", "appSettings",      "analytics",   "dataSource",
        "prepareLocalization", "openDatabase",   "firstLaunchEvent", "userLogin",   "audio",
        "delayedManagers",     "pdfExport",      "clipboard",        "timerTicker", "mediaPlayer",
    };
    // On a busy machine the delayed steps below may already have run by now.
    EXPECT_EQ(steps.mid(0, ordered.size()), ordered);
    EXPECT_TRUE(startupFailures == 0 && reported.isEmpty()) << reported.join('\n').toStdString();

    // The deep links and the announcement managers follow 50 ms after the audio, one after the other.
    ASSERT_TRUE(waitUntil([&] { return steps.size() == ordered.size() + 3; }));
    EXPECT_EQ(steps.mid(ordered.size()), QStringList({ "deepLinks", "telegramBot", "teamWork" }));
    EXPECT_GE(stepTimes.value("deepLinks") - stepTimes.value("delayedManagers"),
              AppInitializer::delayedStartMs - 5);

    // The window: its minimum size at once, its title a little later.
    ASSERT_NE(root->application(), nullptr);
    window->resize(300, 200);
    EXPECT_EQ(window->size(), AppMain::minimumWindowSize);
    EXPECT_TRUE(waitUntil([&] { return window->windowTitle() == QStringLiteral("Quorvel 2"); }));

    // A first start shows the onboarding, without the desktop chrome.
    EXPECT_TRUE(root->application()->needsShowOnboarding());
    EXPECT_EQ(root->application()->router()->location(), QStringLiteral("/onboarding"));
    EXPECT_FALSE(root->application()->scaffold()->isChromeShown());
}

TEST_F(StartupTest, AShowWindowMessageBringsBackTheWindowClosedToTheTray)
{
    // Another copy of the program runs on the usual port; this one runs on the test run's own.
    testing_support::TempFolder usualFolder;
    UsualProgramCopy usual(usualFolder.path());
    ASSERT_TRUE(usual.waitUntilListening()) << usual.output().constData();

    // A desktop with a notification area: closing hides the window.
    AppWindowTrayListener::setDefaultTrayAvailability([] { return true; });
    const auto restore = qScopeGuard([] { AppWindowTrayListener::setDefaultTrayAvailability({}); });
    start();
    ASSERT_NE(root->application(), nullptr);
    ASSERT_TRUE(waitUntil([] { return WindowManager::instance()->isPreventClose(); }));

    // Closing only hides the window: the application runs on.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(root, nullptr);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, WindowsSingleInstance::configuredPort());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("show_window\n");
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    EXPECT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_FALSE(usual.output().contains("asked to show the main window")) << usual.output().constData();
}

TEST_F(StartupTest, AFailedStepEndsTheStartUpWithTheMessageAndNoApplication)
{
    AppMain::Options options;
    options.startup.registerServices = [](const QString &) {
        throw QVException(QStringLiteral("the registrations cannot be made"));
    };
    start(std::move(options));
    EXPECT_EQ(steps.last(), QStringLiteral("serviceRegistrations"));
    EXPECT_EQ(startupFailures, 1);
    EXPECT_EQ(root->application(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return reported == QStringList { "the registrations cannot be made" }; }));
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>().isEmpty());
}

TEST_F(StartupTest, APreferencesFileThatCannotBeReadStartsWithDefaultsAndSaysSo)
{
    // A folder where the file belongs.
    const QString preferences = SpAppSettings::preferencesFilePath(folder.path());
    ASSERT_TRUE(QDir().mkpath(preferences));
    MessageDialogTestSeam::answerNextWithButton(0);
    const auto clear = qScopeGuard([] { MessageDialogTestSeam::clear(); });
    start();
    EXPECT_EQ(startupFailures, 0) << reported.join('\n').toStdString();
    ASSERT_NE(root->application(), nullptr);
    const auto notice = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->message, translate("preferences_unreadable_description").arg(preferences));
}

TEST_F(StartupTest, ADatabaseFileThatMayNotBeWrittenOpensForReadingWithANotice)
{
    const QString path = DatabaseDataSource::defaultDatabaseFilePath();
    {
        const auto made = std::make_shared<DatabaseDataSource>(path);
        testing_support::await(made->init());
        testing_support::await(made->close());
    }
    // Permissions do not bind the super-user, who gets the engine's read-only opening instead.
    if (geteuid() == 0)
        DatabaseDataSource::forceReadOnly(true);
    else
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    MessageDialogTestSeam::answerNextWithButton(0);
    const auto restore = qScopeGuard([&] {
        MessageDialogTestSeam::clear();
        DatabaseDataSource::forceReadOnly(false);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    start();
    EXPECT_EQ(startupFailures, 0) << reported.join('\n').toStdString();
    ASSERT_NE(root->application(), nullptr);
    EXPECT_TRUE(locate<DataSource>()->isReadOnly());
    const auto notice = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->title, translate("database_opened_read_only_title"));
    EXPECT_EQ(notice->message,
              translate("database_opened_read_only_description").arg(QDir::toNativeSeparators(path)));
    // Nothing the start-up does by itself tries to write.
    testing_support::settle();
    EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
}

} // namespace
