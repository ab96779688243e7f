// The pieces of the single-instance hand-over, in-process and on free ports: the instance marker,
// the second start's message and the running instance's server.
#include "internal/single_instance_server.h"
#include "runner/instance_hand_over.h"
#include "runner/instance_marker.h"
#include "support/test_support.h"

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using testing_support::TempFolder;
using testing_support::waitUntil;

namespace {

TEST(InstanceMarkerTest, OneHolderAtATimeAndTheMarkerFreesWithItsHolder)
{
    TempFolder folder;
    const QString lockFile = folder.filePath(QStringLiteral("instance.lock"));
    auto first = std::make_unique<InstanceMarker>(lockFile);
    EXPECT_EQ(first->acquire(), InstanceMarker::Outcome::firstInstance);
    InstanceMarker second(lockFile);
    EXPECT_EQ(second.acquire(), InstanceMarker::Outcome::alreadyRunning);
    // `second` is still alive here, so the success of `third` also shows that a marker that was
    // refused holds nothing.
    first.reset();
    InstanceMarker third(lockFile);
    EXPECT_EQ(third.acquire(), InstanceMarker::Outcome::firstInstance);
}

TEST(InstanceMarkerTest, AMarkerThatCannotBeCreatedCountsAsTheFirstInstance)
{
    TempFolder folder;
    // The test does not make the sub-folder, so the lock file has nowhere to go. The outcome leans
    // towards starting the program: a failure to create the marker must not keep the user out.
    InstanceMarker marker(folder.filePath(QStringLiteral("no-such-folder/instance.lock")));
    EXPECT_EQ(marker.acquire(), InstanceMarker::Outcome::firstInstance);
}

TEST(InstanceHandOverTest, SendsExactlyTheMessageAndCloses)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which `serverPort()` then tells; a fixed number
    // could collide with another program.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // Sender and server share this thread. That works because the system completes connections to
    // a listening socket by itself, before the server has taken them up.
    EXPECT_EQ(handOverToRunningInstance(server.serverPort()), HandOverResult::sent);

    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket *socket = server.nextPendingConnection();
    QByteArray received;
    ASSERT_TRUE(waitUntil([&] {
        received += socket->readAll();
        return socket->state() == QAbstractSocket::UnconnectedState;
    }));
    // Bytes already received stay readable after the disconnect, so a last read makes sure that
    // the exact comparison misses nothing.
    received += socket->readAll();
    EXPECT_EQ(received, QByteArray("show_window"));
}

TEST(InstanceHandOverTest, NobodyListeningFailsAtOnce)
{
    QTcpServer probe; // a port that was free a moment ago and is closed again
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    // With no listener left, the local system refuses a connection instead of leaving it
    // unanswered. The limit of 1000 ms below tells that quick refusal from a wait that runs into a
    // timeout.
    probe.close();

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(handOverToRunningInstance(port), HandOverResult::notConnected);
    EXPECT_LT(timer.elapsed(), 1000);
}

class SingleInstanceServerTest : public testing::Test
{
protected:
    // Sends `bytes` over a new connection and collects what the server answers until it closes.
    QByteArray exchange(const QByteArray &bytes)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        QByteArray received;
        // Waits for the connection to end, not for an answer. The client does not close it, so a
        // server that answers but keeps the connection open fails here.
        EXPECT_TRUE(waitUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        return received + socket.readAll();
    }

    int shown = 0;
    // Declared after `shown`, which the callback counts up, so the server is destroyed first. The
    // long time limit keeps silent connections from being closed during these tests; the timeout
    // test makes a server of its own with 200.
    WindowsSingleInstance server { [this] { ++shown; }, nullptr, 30000 };
};

TEST_F(SingleInstanceServerTest, OneLinePerConnectionIsAnsweredAndTheConnectionClosed)
{
    ASSERT_TRUE(server.listen(0));
    // `shown` is how often the callback must run for the input. Only the first line counts: two
    // `show_window` lines in one connection give one call and one "ok". The whole line has to
    // match, including case, but a carriage return before the line end is accepted.
    const struct
    {
        QByteArray sent;
        int shown;
        QByteArray answer;
    } cases[] = {
        { "show_window\n", 1, "ok\n" },
        { "show_window\r\n", 1, "ok\n" },
        { "show_window\nshow_window\n", 1, "ok\n" },
        { "SHOW_WINDOW\n", 0, "unknown\n" },
        { "show_windo\n", 0, "unknown\n" },
        { "show_windowshow_window\n", 0, "unknown\n" },
        { QByteArray(100, 'a'), 0, "unknown\n" }, // no line end, but longer than any line
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        shown = 0;
        EXPECT_EQ(exchange(c.sent), c.answer);
        EXPECT_EQ(shown, c.shown);
    }
    // The client may see the close before the server has dropped its side, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }));
}

TEST_F(SingleInstanceServerTest, SilentConnectionsTimeOutAndOnlyAFewStayOpen)
{
    WindowsSingleInstance quick([] {}, nullptr, 200);
    ASSERT_TRUE(quick.listen(0));
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, quick.serverPort());
    ASSERT_TRUE(silent.waitForConnected(5000));
    EXPECT_TRUE(waitUntil([&] { return silent.state() == QAbstractSocket::UnconnectedState; }));

    ASSERT_TRUE(server.listen(0));
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // Three more than the limit, so exactly three must be closed and the limit's number must
    // remain. `connectToHost` only begins connecting; the rest happens while the test waits.
    for (int i = 0; i < WindowsSingleInstance::maxOpenConnections + 3; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
    }
    const auto closedOnes = [&] {
        return std::count_if(sockets.begin(), sockets.end(),
                             [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
    };
    EXPECT_TRUE(waitUntil([&] { return closedOnes() == 3; }));
    EXPECT_EQ(server.openConnections(), WindowsSingleInstance::maxOpenConnections);
    // Those that stay are served.
    const auto open = std::find_if(sockets.begin(), sockets.end(), [](const auto &s) {
        // Looks for a survivor by its state, so the test does not depend on which connections the
        // server turned away.
        return s->state() == QAbstractSocket::ConnectedState;
    });
    ASSERT_NE(open, sockets.end());
    (*open)->write("show_window\n");
    EXPECT_TRUE(waitUntil([&] { return shown == 1; }));
}

// The hand-over sends `show_window` without a line end and then closes, unlike the lines in the
// table above. The server therefore has to take the end of the connection as the end of the
// message. Two connections must give two calls, even when both were sent before the server handled
// the first.
TEST_F(SingleInstanceServerTest, EveryHandOverShowsTheWindow)
{
    ASSERT_TRUE(server.listen(0));
    EXPECT_EQ(handOverToRunningInstance(server.serverPort()), HandOverResult::sent);
    EXPECT_EQ(handOverToRunningInstance(server.serverPort()), HandOverResult::sent);
    EXPECT_TRUE(waitUntil([&] { return shown == 2; }));
}

TEST_F(SingleInstanceServerTest, APortThatIsTakenIsReportedNotFatal)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    // `other` still holds the port during this call. The failure comes back as false with a text
    // in `errorString()`, not as an exception.
    EXPECT_FALSE(server.listen(other.serverPort()));
    EXPECT_FALSE(server.errorString().isEmpty());
}

TEST(ShowMainWindowTest, BringsBackAHiddenOrMinimisedWindow)
{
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
        // Shown first, so that each `prepare` acts on a window that was already up.
        window.show();
        c.prepare(window);
        showMainWindow(&window);
        // Both checks are needed: Qt counts a minimised window as visible, so `isVisible()` alone
        // would pass for one that was never restored.
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
    }
    showMainWindow(nullptr); // the window has gone: nothing to show
}

} // namespace
