/*
 * Checks that a started timing is already on disk when the start reports success, by killing the
 * process that made it. The parent test stores a task, closes the database and runs its own
 * executable again, with a filter that picks the child test and the database path in an
 * environment variable. The child starts the timing, prints a word and sleeps until it is killed.
 * The parent then opens the same database and expects the timing to be running still.
 */
#include "core/common/clock.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/timing_data_repository.h"
#include "core/data/settings/test_device_settings.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/shared/timer/save_timing_use_case.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using testing_support::await;

namespace {

// Its presence tells the child run apart from a normal run of the suite, in which the child test
// skips itself.
const char *const childDatabase = "QV_TIMING_CHILD_DATABASE";

// Both processes use the same fixed date, so a start at 11 in the child and a clock at 12 in the
// parent give exactly one hour.
QDateTime todayAt(int hour)
{
    return QDateTime(QDate(2024, 3, 5), QTime(hour, 0));
}

} // namespace

// Run by the test below in a child process: starts a timing, says so, and waits to be killed.
TEST(TimingKillTest, ChildStartsATiming)
{
    if (!qEnvironmentVariableIsSet(childDatabase))
        GTEST_SKIP() << "runs only as the child of StartedTimingSurvivesAKill";
    Clock::setFixed(todayAt(11));
    auto source = std::make_shared<DatabaseDataSource>(qEnvironmentVariable(childDatabase));
    await(source->init());
    await(SaveTimingUseCase::start(std::make_shared<TimingDataRepository>(source),
                                   std::make_shared<DataChangeNotifier>(), QVObjectType::task,
                                   QStringLiteral("task")));
    // Printed after the awaited start has finished, so the parent cannot kill the child too early.
    std::printf("started\n");
    // Standard output is a pipe here and therefore buffered; without the flush the word would not
    // reach the parent.
    std::fflush(stdout);
    // Neither closes the database nor returns, so the file is left exactly as the kill finds it.
    for (;;)
        QThread::msleep(100);
}

TEST(TimingKillTest, StartedTimingSurvivesAKill)
{
    testing_support::TempFolder folder;
    const QString path = folder.databasePath();
    {
        auto source = std::make_shared<DatabaseDataSource>(path);
        await(source->init());
        QVTask task;
        task.uuid = QStringLiteral("task");
        task.title = QStringLiteral("task");
        task.parentUuid = QStringLiteral("vorn_box");
        task.creationDate = todayAt(8);
        await(source->saveObject(task));
        // Closed before the child starts, so this process holds no connection while the child
        // writes.
        await(source->close());
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childDatabase), path);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_filter=TimingKillTest.ChildStartsATiming") });
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            child.waitForReadyRead(50);
            // peek() leaves the output in the buffer, so a word that arrives in pieces after
            // GoogleTest's own lines is found whole on a later pass.
            return child.peek(4096).contains("started");
        },
        20000));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    // Shows that the signal ended the child; one that had skipped its test would have exited
    // normally.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    Clock::setFixed(todayAt(12));
    auto source = std::make_shared<DatabaseDataSource>(path);
    await(source->init());
    TimerDependencies services {
        .timings = std::make_shared<TimingDataRepository>(source),
        .changes = std::make_shared<DataChangeNotifier>(),
        .objectByType = [source](QVObjectType type,
                                 QString uuid) { return source->getObjectByType(type, std::move(uuid)); },
        .deviceSettings = std::make_shared<TestDeviceSettings>(),
    };
    ActiveTimingBloc bloc(services);
    // No event is added: the bloc looks for a running timing on its own.
    ASSERT_TRUE(testing_support::waitUntil([&] { return bloc.state().isTimingActive; }));
    EXPECT_EQ(bloc.state().clockfaceTitle, "01:00:00"); // running since its start
    EXPECT_EQ(bloc.state().title, "task");
    bloc.close();
    await(source->close());
    // The fixed clock is global and would otherwise stay set for the tests that follow.
    Clock::reset();
}
