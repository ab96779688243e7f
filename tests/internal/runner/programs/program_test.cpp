// The real Quorvel2 program, started as separate processes (offscreen), each time with a lock file of
// its own so that a running instance of the user never takes part.
#include "runner/instance_marker.h"
#include "support/end_with_this_program.h"
#include "support/hand_over_port.h"
#include "support/test_support.h"
#include "support/usual_program_copy.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

using testing_support::TempFolder;
using testing_support::waitUntil;

namespace {

constexpr int startTimeoutMs = 30000;
const QByteArray showLogLine = "asked to show the main window";

// One run of the program; ended (killed) with the object, or with this test program.
class Program
{
public:
    explicit Program(const QString &lockFile)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QV_INSTANCE_LOCK_FILE"), lockFile);
        // The program's data stays in the test's folder.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QFileInfo(lockFile).absolutePath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qv.*=true"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(QV_BUILD_DIR "/Quorvel2"));
        testing_support::endWithThisProgram(m_process);
    }
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    void start(const QStringList &arguments = {})
    {
        m_process.setArguments(arguments);
        m_process.start();
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    bool waitUntilFinished()
    {
        return waitUntil([this] { return !running(); }, startTimeoutMs);
    }
    // Ended by itself with `code`.
    bool exitedWith(int code) const
    {
        return !running() && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == code;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Everything the program wrote so far, both streams.
    QByteArray output()
    {
        m_output += m_process.readAllStandardOutput() + m_process.readAllStandardError();
        return m_output;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

bool somebodyListens()
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, testHandOverPort());
    return socket.waitForConnected(200);
}

TEST(ProgramTest, OfTwoStartsOneRunsAndTheOtherHandsOverToIt)
{
    ASSERT_FALSE(somebodyListens()) << "another program holds port " << testHandOverPort();
    TempFolder folder;
    const QString lockFile = folder.filePath(QStringLiteral("instance.lock"));
    Program a(lockFile), b(lockFile);
    a.start();
    b.start();

    // Exactly one of them ends, with code 1, and without a word; the other runs on.
    ASSERT_TRUE(waitUntil([&] { return !a.running() || !b.running(); }, startTimeoutMs));
    ASSERT_NE(a.running(), b.running()) << a.output().constData() << b.output().constData();
    Program &first = a.running() ? a : b;
    Program &second = a.running() ? b : a;
    EXPECT_TRUE(second.exitedWith(1));
    EXPECT_EQ(second.output(), QByteArray());

    // Once the first one's window is up and its server listens, a further start brings that window
    // forward and ends with code 1. (The second start above may have come too early for the server.)
    ASSERT_TRUE(waitUntil(somebodyListens, startTimeoutMs));
    const qsizetype shownBefore = first.output().count(showLogLine);
    Program third(lockFile);
    third.start();
    ASSERT_TRUE(third.waitUntilFinished());
    EXPECT_TRUE(third.exitedWith(1));
    EXPECT_TRUE(waitUntil([&] { return first.output().count(showLogLine) == shownBefore + 1; }))
        << first.output().constData();
    EXPECT_TRUE(first.running());

    // However the first one ends, the next start is the first instance again.
    first.kill();
    Program next(lockFile);
    next.start();
    EXPECT_TRUE(waitUntil([&] { return !next.running() || somebodyListens(); }, startTimeoutMs));
    EXPECT_TRUE(next.running()) << next.output().constData();
}

TEST(ProgramTest, StartsAndHandsOverBesideAnotherCopyOnTheUsualPort)
{
    TempFolder usualFolder;
    UsualProgramCopy usual(usualFolder.path());
    ASSERT_TRUE(usual.waitUntilListening()) << usual.output().constData();
    ASSERT_FALSE(somebodyListens()) << "another program holds port " << testHandOverPort();

    TempFolder folder;
    const QString lockFile = folder.filePath(QStringLiteral("instance.lock"));
    Program first(lockFile);
    first.start();
    ASSERT_TRUE(waitUntil(somebodyListens, startTimeoutMs)) << first.output().constData();
    Program second(lockFile);
    second.start();
    ASSERT_TRUE(second.waitUntilFinished());
    EXPECT_TRUE(second.exitedWith(1));
    EXPECT_TRUE(waitUntil([&] { return first.output().contains(showLogLine); }))
        << first.output().constData();
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(usual.running());
    EXPECT_FALSE(usual.output().contains(showLogLine)) << usual.output().constData();
}

TEST(ProgramTest, ASecondStartSendsOnlyTheMessageOrNothingAndEndsWithOneAtOnce)
{
    for (const bool listening : { true, false }) {
        SCOPED_TRACE(listening ? "server listening" : "no server");
        ASSERT_FALSE(somebodyListens()) << "another program holds port " << testHandOverPort();
        TempFolder folder;
        const QString lockFile = folder.filePath(QStringLiteral("instance.lock"));
        InstanceMarker running(lockFile); // the running instance, played by the test
        ASSERT_EQ(running.acquire(), InstanceMarker::Outcome::firstInstance);
        QTcpServer server;
        if (listening)
            ASSERT_TRUE(server.listen(QHostAddress::LocalHost, testHandOverPort()));

        Program second(lockFile);
        QElapsedTimer timer;
        timer.start();
        second.start();
        ASSERT_TRUE(second.waitUntilFinished());
        EXPECT_LT(timer.elapsed(), 5000); // no retry, no wait: only the process start takes time
        EXPECT_TRUE(second.exitedWith(1));
        EXPECT_EQ(second.output(), QByteArray());

        if (listening) {
            ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
            QTcpSocket *connection = server.nextPendingConnection();
            QByteArray received;
            ASSERT_TRUE(waitUntil([&] {
                received += connection->readAll();
                return connection->state() == QAbstractSocket::UnconnectedState;
            }));
            received += connection->readAll();
            EXPECT_EQ(received, QByteArray("show_window"));
        }
    }
}

TEST(ProgramTest, LinksOfTheFirstStartAndOfLaterStartsReachTheRunningInstance)
{
    ASSERT_FALSE(somebodyListens()) << "another program holds port " << testHandOverPort();
    TempFolder folder;
    const QString lockFile = folder.filePath(QStringLiteral("instance.lock"));
    // A user past the onboarding: links are not acted on while it is shown (there is no frame yet).
    QDir(folder.path()).mkpath(QStringLiteral("Quorvel 2"));
    QFile preferences(folder.filePath(QStringLiteral("Quorvel 2/preferences.json")));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write(R"({"NeedsShowOnboarding": false})");
    preferences.close();
    Program first(lockFile);
    first.start({ QStringLiteral("--ignored"), QStringLiteral("quorvel://open_contexts") });
    EXPECT_TRUE(
        waitUntil([&] { return first.output().contains("Link opened: open_contexts"); }, startTimeoutMs))
        << first.output().constData();

    ASSERT_TRUE(waitUntil(somebodyListens, startTimeoutMs));
    Program second(lockFile);
    second.start({ QStringLiteral("quorvel://open_projects") });
    ASSERT_TRUE(second.waitUntilFinished());
    EXPECT_TRUE(second.exitedWith(1));
    EXPECT_TRUE(waitUntil([&] { return first.output().contains("Link opened: open_projects"); }))
        << first.output().constData();
    EXPECT_TRUE(first.running());
}

} // namespace
