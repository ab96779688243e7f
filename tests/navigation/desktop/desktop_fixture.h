/*
 * Builds the desktop frame for a test on a fixed clock, fixed device settings and the light
 * palette, and takes it apart again. SetUp puts the process-wide pieces in place before it creates
 * the router, the bloc and the widgets that use them. Tests then move with go and resizeWindow,
 * which both end in settle, so state() can be read straight after. TearDown resets the clock, the
 * settings and the route visibility; the palette stays as it is until the next SetUp applies the
 * light one.
 */
#pragma once

#include "core/common/clock.h"
#include "core/common/service_locator.h"
#include "core/data/settings/test_device_settings.h"
#include "core/presentation/desktop/d_scaffold.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <gtest/gtest.h>

namespace desktop_testing {

inline void applyTheme(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgba(dark ? 0xFF1E2021 : 0xFFFFFFFF));
    palette.setColor(QPalette::WindowText, QColor::fromRgba(dark ? 0xFFD8D8D8 : 0xFF000000));
    palette.setColor(QPalette::Text, QColor::fromRgba(dark ? 0xFFD8D8D8 : 0xFF000000));
    palette.setColor(QPalette::Highlight, QColor::fromRgba(0xFF66A1FF));
    // The text colour with alpha 0x80, which is 128 of 255 or about half opaque.
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(dark ? 0x80D8D8D8 : 0x80000000));
    QGuiApplication::setPalette(palette);
}

} // namespace desktop_testing

// The desktop frame in a window of 1280 x 800 over a router at "/daily_plan".
class DesktopFixture : public ::testing::Test
{
protected:
    static QDateTime now() { return QDateTime(QDate(2024, 5, 10), QTime(9, 30)); }

    void SetUp() override
    {
        Clock::setFixed(now());
        ServiceLocator::instance().registerSingleton<DeviceSettings>(std::make_shared<TestDeviceSettings>());
        desktop_testing::applyTheme(false);
        RouteVisibilityService::instance().reset();
        router = AppRouter::createNewRouter(false);
        bloc = new NavigationBloc(AppRouter::rootNavigatorObserver());
        window = new QWidget;
        window->resize(1280, 800);
        scaffold = new DScaffold(router, bloc, window);
        // No layout manages the scaffold, so its geometry must be set by hand here and after each
        // resize.
        scaffold->setGeometry(window->rect());
        window->show();
        settle();
    }

    void TearDown() override
    {
        // The scaffold is a child of the window and goes with it, while the bloc and the router it
        // was given still exist.
        delete window;
        delete bloc;
        delete router;
        RouteVisibilityService::instance().reset();
        ServiceLocator::instance().unregister<DeviceSettings>();
        Clock::reset();
    }

    void settle()
    {
        // Events handled in one round can start new work in the bloc, so one idle moment is not
        // enough. A failed assertion leaves this helper but does not stop the calling test.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
        }
    }

    void resizeWindow(int width, int height)
    {
        window->resize(width, height);
        scaffold->setGeometry(window->rect());
        settle();
    }

    void go(const QString &location)
    {
        router->go(location);
        settle();
    }

    const NavigationState &state() const { return bloc->state(); }

    AppRouter *router = nullptr;
    NavigationBloc *bloc = nullptr;
    QWidget *window = nullptr;
    DScaffold *scaffold = nullptr;
};
