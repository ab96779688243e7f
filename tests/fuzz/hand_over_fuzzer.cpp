// What a second start of the program (or anything else on the machine) may send to the
// single-instance listener: the bytes arrive over loopback in pieces; the window is shown exactly
// for the one known line, and every connection ends.
#include "fuzz_support.h"
#include "internal/single_instance_server.h"
#include "support/test_support.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QWidget>

namespace {

WindowsSingleInstance *server = nullptr;
int shows = 0;

bool showsWindow(const QByteArray &sent)
{
    const QByteArray known = QByteArrayLiteral("show_window");
    return sent == known || sent == QByteArray(known + '\r') || sent.startsWith(QByteArray(known + '\n')) ||
        sent.startsWith(QByteArray(known + "\r\n"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initApplication(argc, argv);
    // A time-out longer than any input takes, so that only the bytes decide the outcome.
    server = new WindowsSingleInstance([] { ++shows; }, nullptr, 10000);
    fuzz::require(server->listen(0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte says how the rest is sent.
    const uint8_t how = size > 0 ? data[0] : 0;
    const bool waitForAnswer = how & 1;
    const int pieces = 1 + ((how >> 1) & 3);
    const QByteArray sent = fuzz::bytes(data + 1, size > 0 ? size - 1 : 0);
    const int before = shows;

    if (server->openConnections() != 0)
        fprintf(stderr, "open connections before the input: %d\n", server->openConnections());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server->serverPort());
    fuzz::require(socket.waitForConnected(2000));
    // The kernel completes a connection before the listener takes it: wait until it has, or this
    // input would end (no connection open yet) with its connection still queued, and queued ones
    // pile up until the listener refuses the next one as one too many.
    fuzz::require(testing_support::waitUntil([] { return server->openConnections() > 0; }, 5000));
    const qsizetype step = qMax<qsizetype>(1, sent.size() / pieces);
    for (qsizetype at = 0; at < sent.size(); at += step) {
        socket.write(sent.mid(at, step));
        socket.flush();
        testing_support::waitUntil([] { return false; }, 1);
    }
    QByteArray answer;
    if (waitForAnswer && sent.contains('\n')) {
        testing_support::waitUntil(
            [&] {
                answer += socket.readAll();
                return answer.endsWith('\n') || socket.state() != QAbstractSocket::ConnectedState;
            },
            5000);
        const QByteArray expected =
            showsWindow(sent) ? QByteArrayLiteral("ok\n") : QByteArrayLiteral("unknown\n");
        if (answer != expected)
            fprintf(stderr, "answer \"%s\", socket state %d, error %d, open connections %d\n",
                    answer.constData(), int(socket.state()), int(socket.error()), server->openConnections());
        fuzz::require(answer == expected);
    }
    socket.disconnectFromHost();
    // The listener has let go of every connection once it has answered or timed out.
    fuzz::require(testing_support::waitUntil([] { return server->openConnections() == 0; }, 5000));
    fuzz::require(shows - before == (showsWindow(sent) ? 1 : 0));
    return 0;
}
