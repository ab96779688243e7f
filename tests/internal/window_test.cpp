// The main window through the window manager, and the tray: close to the tray, bring back, exit.
#include "core/common/localization/localization.h"
#include "internal/window/app_window_tray_listener.h"
#include "internal/window/window_manager.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// Closes and reopens a plain widget through a window manager and its tray listener, and records
// exit codes in a list instead of ending the process. Each test first waits for the manager to
// prevent closing, for the tray menu, or for both, because they are set up after the first
// display. It then closes the window or uses a tray entry and checks visibility and the recorded
// codes.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(900, 700);
        window.show();
        manager.setExitFunction([this](int code) { exitCodes.append(code); });
    }
    // The locale is shared by the whole process, so the switch to German in one test must not
    // reach the next.
    void TearDown() override { Localization::setLocale(QStringLiteral("en")); }

    QStringList menuLabels() const
    {
        QStringList labels;
        for (const QAction *action : tray.menu()->actions())
            labels.append(action->data().toString() + QLatin1Char('=') + action->text());
        return labels;
    }

    QWidget window;
    // Each of these objects takes a pointer to the one before it, so the order window, manager,
    // tray must stay.
    WindowManager manager { &window };
    bool trayAvailable = true;
    AppWindowTrayListener tray { &manager, nullptr, [this] { return trayAvailable; } };
    QList<int> exitCodes;
};

TEST_F(WindowTest, ClosingHidesTheWindowAndTheTrayBringsItBack)
{
    // Set up once the first display is done.
    ASSERT_TRUE(waitUntil([&] { return manager.isPreventClose() && tray.menu(); }));
    int closeRequests = 0;
    QObject::connect(&manager, &WindowManager::closeRequested, &window, [&] { ++closeRequests; });

    // QWidget::close returns false when the close event is refused, yet the window is hidden.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(closeRequests, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(exitCodes.isEmpty());

    tray.onTrayIconMouseDown();
    EXPECT_TRUE(window.isVisible());
    window.showMinimized();
    tray.onTrayMenuItemClick(AppWindowTrayListener::openEntry);
    EXPECT_TRUE(window.isVisible());
    // A minimized window still counts as visible in Qt, so only this check proves that it was
    // restored.
    EXPECT_FALSE(window.isMinimized());
    tray.onTrayMenuItemClick(QStringLiteral("no-such-entry"));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, WithoutATrayClosingTheWindowEndsTheProgram)
{
    trayAvailable = false;
    ASSERT_TRUE(waitUntil([&] { return manager.isPreventClose(); }));
    window.close();
    ASSERT_TRUE(waitUntil([&] { return !exitCodes.isEmpty(); }));
    // Comparing the whole list also catches a second exit call, which would give 0, 0.
    EXPECT_EQ(exitCodes, QList<int>({ 0 }));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, ExitClosesTheWindowForGoodAndEndsWithZero)
{
    ASSERT_TRUE(waitUntil([&] { return manager.isPreventClose(); }));
    tray.onTrayMenuItemClick(AppWindowTrayListener::exitEntry);
    EXPECT_TRUE(window.isVisible()); // after the current event
    ASSERT_TRUE(waitUntil([&] { return !exitCodes.isEmpty(); }));
    EXPECT_EQ(exitCodes, QList<int>({ 0 }));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, TheTrayMenuFollowsTheInterfaceLanguage)
{
    ASSERT_TRUE(waitUntil([&] { return tray.menu(); }));
    EXPECT_EQ(menuLabels(),
              QStringList({ "open=" + translate("tray_open"), "exit=" + translate("tray_exit") }));
    const QStringList english = menuLabels();

    Localization::setLocale(QStringLiteral("de"));
    tray.updateLocale(Localization::locale());
    EXPECT_EQ(menuLabels(),
              QStringList({ "open=" + translate("tray_open"), "exit=" + translate("tray_exit") }));
    // Both sides of the check above use translate, so it would pass even if the language had not
    // changed; this one would not.
    EXPECT_NE(menuLabels(), english);
    QAction *exit = tray.menu()->actions().last();
    exit->trigger();
    EXPECT_TRUE(waitUntil([&] { return exitCodes == QList<int>({ 0 }); }));
}

} // namespace
