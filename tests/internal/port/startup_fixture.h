#pragma once

// The application's entry sequence in-process, in the production environment, with every file of
// the application in a temporary folder, a hand-over port of the test run's own and a plain window
// in place of the program's.
#include "core/domain/util/app_support_directory.h"
#include "core/presentation/app/app_error_zone.h"
#include "internal/app_info.h"
#include "internal/app_main.h"
#include "internal/root_view.h"
#include "internal/service_locator.h"
#include "internal/single_instance_server.h"
#include "support/hand_over_port.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <memory>

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", folder.path().toUtf8());
        testHandOverPort();
        setAppSupportDirectoryOverride(folder.path());
        ServiceLocator::instance().reset();
        AppInfo::reset();
        DeviceInfo::reset();
        AppErrorZone::setReporter([this](QString error, QString) -> QCoro::Task<> {
            reported.append(error);
            co_return;
        });
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        root = new RootView(window.get());
        layout->addWidget(root);
        window->show();
    }

    void TearDown() override
    {
        // The delayed start of the managers reports its steps to this fixture.
        if (steps.contains(QStringLiteral("delayedManagers")))
            EXPECT_TRUE(
                testing_support::waitUntil([&] { return steps.contains(QStringLiteral("teamWork")); }));
        window.reset();
        qDeleteAll(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>());
        AppErrorZone::setReporter({});
        AppErrorZone::setApplicationShown(false);
        ServiceLocator::instance().reset();
        setAppSupportDirectoryOverride(QString());
    }

    // Runs the entry sequence to its end.
    void start(AppMain::Options options = {})
    {
        if (!options.startupFailed)
            options.startupFailed = [this](QWidget *) { ++startupFailures; };
        auto onStep = options.startup.onStep;
        options.startup.onStep = [this, onStep](const QString &step) {
            steps.append(step);
            if (onStep)
                onStep(step);
        };
        testing_support::await(AppMain::run(root, std::move(options)));
    }

    testing_support::TempFolder folder;
    std::unique_ptr<QWidget> window;
    QPointer<RootView> root;
    QStringList steps;
    QStringList reported;
    int startupFailures = 0;
};
