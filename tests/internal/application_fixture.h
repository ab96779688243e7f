#pragma once

// The root view's application in a window of the test, over the "test" services with real settings
// in a temporary folder.
#include "core/data/datasource/data_source.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/util/app_support_directory.h"
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "internal/app/application.h"
#include "internal/root_view.h"
#include "internal/service_locator.h"
#include "internal/service_registrations.h"
#include "internal/window/window_manager.h"
#include "support/program_services.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        holdersBefore = BlocBase::liveCount();
        setAppSupportDirectoryOverride(folder.path());
        ServiceLocator::instance().reset();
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
        testing_support::await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 0));
        QCoreApplication::processEvents();
        closeApplication();
        window.reset();
        // Screens dispose of their state holders, which go once their running reads end; those
        // reads need the database until then. (The holders asked to go outside any event loop are
        // deleted here, as no loop returns to.)
        EXPECT_TRUE(testing_support::waitUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return BlocBase::liveCount() <= holdersBefore;
        }));
        testing_support::await(dataSource->close());
        ServiceLocator::instance().reset();
        // The application palette back to the dark theme's, for the tests that follow.
        ThemeHolder().setTheme(AppThemes::dark());
        setAppSupportDirectoryOverride(QString());
    }

    // The application as the root view shows it, in the test's window.
    Application &show(std::optional<ThemeMode> savedThemeMode = std::nullopt,
                      bool needsShowOnboarding = false)
    {
        application = new Application(testing_support::programFeatures(), savedThemeMode, needsShowOnboarding,
                                      window.get());
        window->layout()->addWidget(application);
        application->show(); // a window shown already does not show a new child by itself
        window->show();
        return *application;
    }

    // The program as the main window shows it: the root view, which attaches the window's file
    // drops to its application, in the test's window, made the active window.
    Application &showRootApplication()
    {
        auto *root = new RootView;
        window->layout()->addWidget(root);
        application = root->showApplication(std::nullopt, false);
        root->show();
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *application;
    }

    void closeApplication() { delete application; }

    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings;
    std::shared_ptr<DataSource> dataSource;
    std::unique_ptr<QWidget> window;
    QPointer<Application> application;
    int holdersBefore = 0;
};
