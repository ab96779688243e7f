#pragma once

#include "core/common/clock.h"
#include "core/data/settings/test_device_settings.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/widget_environment.h"
#include "internal/app_routes.h"
#include "internal/desktop/d_scaffold.h"
#include "internal/service_locator.h"
#include "support/program_services.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// The desktop frame in a window of 1280 x 800 over a router at "/daily_plan".
class DesktopFixture : public ::testing::Test
{
protected:
    static QDateTime now() { return QDateTime(QDate(2024, 5, 10), QTime(9, 30)); }

    // The screens of the shell read a program's services.
    testing_support::ProgramServices program;
    // Installed over the program's services once the test's device settings are among them.
    std::shared_ptr<const FeatureContext> features;

    void SetUp() override
    {
        Clock::setFixed(now());
        ServiceLocator::instance().registerSingleton<DeviceSettings>(deviceSettings);
        applyTheme(false);
        features = program.features();
        router = AppRouter::createNewRouter(AppRoutes::branches(*features), false);
        bloc = new NavigationBloc(router->rootNavigatorObserver(), router);
        window = new QWidget;
        WidgetEnvironment::carry(window, { .navigation = bloc });
        // The shell's window carries the application's theme.
        theme.carry(window);
        window->resize(1280, 800);
        scaffold = new DScaffold(router, bloc, deviceSettings, features->navigationContent(), window);
        scaffold->setGeometry(window->rect());
        window->show();
        settle();
    }

    void applyTheme(bool dark) { theme.setTheme(dark ? AppThemes::dark() : AppThemes::light()); }

    void TearDown() override
    {
        delete window;
        delete bloc;
        delete router;
        ServiceLocator::instance().unregister<DeviceSettings>();
        Clock::reset();
    }

    void settle()
    {
        QCoreApplication::processEvents();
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

    // Clicks the tap area of `widget` (or the widget itself when it is one) and waits until `done`
    // holds; without a condition, long enough for the delayed action to have run.
    static void tap(QWidget *widget, const std::function<bool()> &done = {})
    {
        auto *area = qobject_cast<TapArea *>(widget);
        if (!area)
            area = widget->findChild<TapArea *>();
        ASSERT_TRUE(area);
        QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
        if (done)
            ASSERT_TRUE(testing_support::waitUntil(done));
        else
            ASSERT_TRUE(testing_support::settle());
    }

    // Registered for the screens the routes build, and handed to the frame's status bar.
    std::shared_ptr<DeviceSettings> deviceSettings = std::make_shared<TestDeviceSettings>();
    AppRouter *router = nullptr;
    NavigationBloc *bloc = nullptr;
    ThemeHolder theme;
    QWidget *window = nullptr;
    DScaffold *scaffold = nullptr;
};
