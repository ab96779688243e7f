#pragma once

// The root view's application in a window of the test, over the "test" services with real settings
// in a temporary folder.
#include "core/common/service_locator.h"
#include "core/data/datasource/data_source.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/util/app_support_directory.h"
#include "core/presentation/app/application.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/window/window_manager.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "internal/app_routes.h"
#include "internal/service_registrations.h"
#include "support/test_support.h"

#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setAppSupportDirectoryOverride(folder.path());
        ServiceLocator::instance().reset();
        RouteVisibilityService::instance().reset();
        configureDependencies(QStringLiteral("test"));
        settings = std::make_shared<SpAppSettings>(folder.path());
        testing_support::await(settings->init());
        ServiceLocator::instance().registerSingleton<AppSettings>(settings);
        // The first screens read their data: the database of a first launch in the test's folder.
        dataSource = locate<DataSource>();
        testing_support::await(dataSource->init());
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        new QVBoxLayout(window.get());
        window->layout()->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override
    {
        // Writes are stored one after the other: once this one is, every earlier one is, and the
        // handlers that waited for them can end.
        testing_support::await(settings->setAiPersonalityIndex(0));
        QCoreApplication::processEvents();
        closeApplication();
        window.reset();
        // Screens hand their state holders over to be deleted once their reads end; those reads
        // need the database until then.
        testing_support::waitUntil([this] {
            return std::all_of(closing.begin(), closing.end(),
                               [](const auto &bloc) { return bloc.isNull(); });
        });
        testing_support::await(dataSource->close());
        RouteVisibilityService::instance().reset();
        ServiceLocator::instance().reset();
        ThemeHolder::instance().setTheme(AppThemes::dark());
        setAppSupportDirectoryOverride(QString());
    }

    // The application as the root view shows it, in the test's window.
    Application &show(std::optional<ThemeMode> savedThemeMode = std::nullopt,
                      bool needsShowOnboarding = false)
    {
        application =
            new Application(AppRoutes::branches(), savedThemeMode, needsShowOnboarding, window.get());
        window->layout()->addWidget(application);
        application->show(); // a window shown already does not show a new child by itself
        window->show();
        return *application;
    }

    // Deletes the shown application and keeps track of the state holders its screens leave behind.
    void closeApplication()
    {
        if (!application)
            return;
        for (DailyPlanScreen *screen : application->findChildren<DailyPlanScreen *>())
            if (screen->bloc())
                closing.append(screen->bloc());
        delete application;
    }

    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings;
    std::shared_ptr<DataSource> dataSource;
    std::unique_ptr<QWidget> window;
    QPointer<Application> application;
    QList<QPointer<QObject>> closing;
};
