// A copy of the program that a test starts ends with the test program that started it, also when
// that one aborts and runs no destructor.
#include "support/end_with_this_program.h"
#include "support/test_support.h"
#include "support/usual_program_copy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// Whether process `pid` runs: it exists and is not a finished process that waits for its parent.
bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis.
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() && line.at(end + 2) != 'Z';
}

constexpr char childFolderVariable[] = "QV_COPY_TEST_FOLDER";

// This test program run again as the child that starts the copy: it notes the copy's process id in
// `folder` and aborts.
[[noreturn]] void startACopyAndAbort(const QString &folder)
{
    // A stand-in for the program that runs on until it is ended.
    UsualProgramCopy copy(folder, QStandardPaths::findExecutable(QStringLiteral("sleep")),
                          { QStringLiteral("300") });
    QFile file(QDir(folder).filePath(QStringLiteral("copy.pid")));
    if (copy.processId() > 0 && file.open(QIODevice::WriteOnly))
        file.write(QByteArray::number(copy.processId()));
    file.close();
    std::abort();
}

TEST(UsualProgramCopyTest, ACopyEndsWhenTheTestProgramThatStartedItAborts)
{
    if (qEnvironmentVariableIsSet(childFolderVariable))
        startACopyAndAbort(qEnvironmentVariable(childFolderVariable));

    testing_support::TempFolder folder;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childFolderVariable), folder.path());
    // The child's own user folders stay in the test's folder, which it leaves behind as it aborts.
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    testing_support::endWithThisProgram(child);
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_filter=%1.%2")
                      .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name())) });
    ASSERT_TRUE(child.waitForFinished(60000)) << child.readAll().constData();
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().constData();

    QFile file(folder.filePath(QStringLiteral("copy.pid")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no copy started: " << child.readAll().constData();
    const qint64 pid = file.readAll().toLongLong();
    ASSERT_GT(pid, 0);
    const auto end = qScopeGuard([pid] {
        if (processRuns(pid))
            ::kill(pid_t(pid), SIGKILL);
    });
    EXPECT_TRUE(testing_support::waitUntil([pid] { return !processRuns(pid); }, 10000))
        << "the copy runs on after the test program that started it aborted";
}

} // namespace
