// The pieces of the single-instance hand-over, in-process and on free ports: the instance marker,
// the second start's message and the running instance's server.
#include "internal/single_instance_server.h"
#include "runner/instance_hand_over.h"
#include "runner/instance_marker.h"
#include "support/test_support.h"

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <memory>

using testing_support::TempFolder;
using testing_support::waitUntil;

namespace {

TEST(InstanceMarkerTest, OneHolderAtATimeAndTheMarkerFreesWithItsHolder)
{
    TempFolder folder;
    const QString lockFile = folder.filePath(QStringLiteral("instance.lock"));
    // Held by pointer so that the test can end this marker while the second one lives on.
    auto first = std::make_unique<InstanceMarker>(lockFile);
    EXPECT_EQ(first->acquire(), InstanceMarker::Outcome::firstInstance);
    InstanceMarker second(lockFile);
    EXPECT_EQ(second.acquire(), InstanceMarker::Outcome::alreadyRunning);
    first.reset();
    // The second marker still exists here, so its failed attempt must not have kept hold of the
    // file.
    InstanceMarker third(lockFile);
    EXPECT_EQ(third.acquire(), InstanceMarker::Outcome::firstInstance);
}

TEST(InstanceMarkerTest, AMarkerThatCannotBeCreatedCountsAsTheFirstInstance)
{
    TempFolder folder;
    // The parent folder is never made, so the lock file cannot be created. The outcome still lets
    // the program start instead of taking it for a second instance.
    InstanceMarker marker(folder.filePath(QStringLiteral("no-such-folder/instance.lock")));
    EXPECT_EQ(marker.acquire(), InstanceMarker::Outcome::firstInstance);
}

TEST(InstanceHandOverTest, SendsExactlyTheMessageAndCloses)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which serverPort() then reports.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    EXPECT_EQ(handOverToRunningInstance(server.serverPort()), HandOverResult::sent);

    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket *socket = server.nextPendingConnection();
    QByteArray received;
    // The message may arrive in pieces, so every poll collects what is there until the sender's
    // close is seen.
    ASSERT_TRUE(waitUntil([&] {
        received += socket->readAll();
        return socket->state() == QAbstractSocket::UnconnectedState;
    }));
    received += socket->readAll();
    EXPECT_EQ(received, QByteArray("show_window"));
}

TEST(InstanceHandOverTest, NobodyListeningFailsAtOnce)
{
    QTcpServer probe; // a port that was free a moment ago and is closed again
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(handOverToRunningInstance(port), HandOverResult::notConnected);
    // A refused connection must be reported at once and not waited out; a second leaves room for a
    // slow machine.
    EXPECT_LT(timer.elapsed(), 1000);
}

class SingleInstanceServerTest : public testing::Test
{
protected:
    // Sends each chunk on its own (with a pause between, so that chunks stay apart) over one
    // connection and keeps the connection open.
    void send(QTcpSocket &socket, const QByteArrayList &chunks)
    {
        // A second call with the same socket reuses its connection, which the check for a
        // connection that is still served relies on.
        if (socket.state() != QAbstractSocket::ConnectedState) {
            socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
            ASSERT_TRUE(socket.waitForConnected(5000));
        }
        for (const QByteArray &chunk : chunks) {
            socket.write(chunk);
            ASSERT_TRUE(socket.waitForBytesWritten(5000));
            // The wait also runs the event loop, so the server can read this chunk before the next
            // is written. Without it "show_" and "window" could arrive together and pass as the
            // exact message.
            QTest::qWait(150);
        }
    }

    // Declared before the server, whose callback changes it, so it is destroyed after the server.
    int shown = 0;
    WindowsSingleInstance server { [this] { ++shown; } };
};

TEST_F(SingleInstanceServerTest, IgnoresAnythingButOneExactMessagePerChunk)
{
    ASSERT_TRUE(server.listen(0));
    // Near misses: a trailing newline, other case, a missing last letter, the message twice in one
    // chunk and the message split over two. The last two show that chunks are neither cut up nor
    // joined.
    const QByteArrayList cases[] = {
        { "show_window\n" },          { "SHOW_WINDOW" },     { "show_windo" },
        { "show_windowshow_window" }, { "show_", "window" },
    };
    for (const QByteArrayList &chunks : cases) {
        SCOPED_TRACE(chunks.join('|').toStdString());
        QTcpSocket socket;
        send(socket, chunks);
        // Needs no wait of its own, because send ended with 150 ms of event handling.
        EXPECT_EQ(shown, 0);
        // The connection is still served: the exact message on it shows the window.
        send(socket, { "show_window" });
        EXPECT_TRUE(waitUntil([&] { return shown == 1; }));
        // The counter belongs to the fixture and outlasts the round, so the next case must start
        // from zero again.
        shown = 0;
    }
}

TEST_F(SingleInstanceServerTest, EveryHandOverShowsTheWindow)
{
    ASSERT_TRUE(server.listen(0));
    EXPECT_EQ(handOverToRunningInstance(server.serverPort()), HandOverResult::sent);
    EXPECT_EQ(handOverToRunningInstance(server.serverPort()), HandOverResult::sent);
    // The two calls use separate connections, and both must be counted, not merged into one.
    EXPECT_TRUE(waitUntil([&] { return shown == 2; }));
}

TEST_F(SingleInstanceServerTest, APortThatIsTakenIsReportedNotFatal)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(server.listen(other.serverPort()));
    EXPECT_FALSE(server.errorString().isEmpty());
}

TEST(ShowMainWindowTest, BringsBackAHiddenOrMinimisedWindow)
{
    // The combined case matters because making a hidden window visible does not by itself undo its
    // minimised state. The last row checks that a window needing no help is left visible.
    const struct
    {
        const char *name;
        void (*prepare)(QWidget &);
    } cases[] = {
        { "hidden", [](QWidget &w) { w.hide(); } },
        { "minimised", [](QWidget &w) { w.showMinimized(); } },
        { "minimised and hidden", [](QWidget &w) { w.showMinimized(), w.hide(); } },
        { "already shown", [](QWidget &w) { w.show(); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.show();
        c.prepare(window);
        showMainWindow(&window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
    }
    showMainWindow(nullptr); // the window has gone: nothing to show
}

} // namespace
