/*
 * Listens on the loopback address and turns one short line per connection into an answer and, for
 * the known request, a call of the stored callback. Accepting a socket attaches a timer and two
 * handlers: arriving data goes through readLine, while a disconnect uses whatever is still
 * buffered. Both paths end in answer, and a dynamic property on the socket keeps the second path
 * from answering again. Sockets leave through deleteLater, and their destruction lowers the count
 * of open connections.
 */
#include "internal/single_instance_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QWidget>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

Q_LOGGING_CATEGORY(lcSingleInstance, "qv.single_instance")

QPointer<WindowsSingleInstance> processServer;

// Counts the text without its terminator; readLine adds two bytes for "\r\n" or one to detect an
// overlong line.
constexpr qint64 maxLineLength = 64;
const char *const answeredProperty = "qvAnswered";

// Ends the sending side once the answer has left, and keeps reading (and dropping) what the peer
// still sends until it closes. Closing with unread bytes would reset the connection, and a reset can
// discard the answer before the peer has read it.
void finishSending(QTcpSocket *socket)
{
    // Runs once directly and again after each write; with the 3 bytes of "ok\n" still buffered it
    // returns and waits for bytesWritten.
    const auto shutDown = [socket] {
        if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
            return;
#ifdef _WIN32
        ::shutdown(SOCKET(socket->socketDescriptor()), SD_SEND);
#else
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
#endif
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, shutDown);
    socket->flush();
    shutDown();
}

} // namespace

quint16 WindowsSingleInstance::configuredPort()
{
    bool ok = false;
    // An unset or malformed variable leaves ok false; "0" and "70000" parse but fail the range, so
    // they fall back to port as well.
    const uint value = qEnvironmentVariable("QV_HAND_OVER_PORT").toUInt(&ok);
    return ok && value > 0 && value <= 65535 ? quint16(value) : port;
}

void WindowsSingleInstance::init(QWidget *mainWindow)
{
    if (processServer)
        return;
    QPointer<QWidget> window(mainWindow);
    auto *server =
        new WindowsSingleInstance([window] { showMainWindow(window); }, QCoreApplication::instance());
    if (!server->listen(configuredPort())) {
        qCWarning(lcSingleInstance,
                  "Cannot listen on 127.0.0.1:%u (%s); another start of the program "
                  "will not bring this window forward",
                  unsigned(configuredPort()), qPrintable(server->errorString()));
        delete server;
        return;
    }
    // Set only after listening succeeded, so a later init can try again after a failure.
    processServer = server;
}

WindowsSingleInstance::WindowsSingleInstance(std::function<void()> showMainWindow, QObject *parent,
                                             int timeoutMs)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_showMainWindow(std::move(showMainWindow))
    , m_timeoutMs(timeoutMs)
{
    m_server->setMaxPendingConnections(maxOpenConnections);
    connect(m_server, &QTcpServer::newConnection, this, &WindowsSingleInstance::acceptConnections);
}

bool WindowsSingleInstance::listen(quint16 listenPort)
{
    return m_server->listen(QHostAddress::LocalHost, listenPort);
}

quint16 WindowsSingleInstance::serverPort() const
{
    return m_server->serverPort();
}

QString WindowsSingleInstance::errorString() const
{
    return m_server->errorString();
}

void WindowsSingleInstance::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // With four sockets open, a fifth is dropped unanswered and uncounted.
        if (m_openConnections >= maxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_openConnections;
        // The slot is freed on destruction, not on disconnect, so a socket waiting for deleteLater
        // still counts.
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        auto *timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // Started once and not restarted by data, so a slow sender cannot extend its time.
        timeout->start(m_timeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readLine(socket); });
        // The end of the stream also ends the line (a start of the program sends no terminator).
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (!socket->property(answeredProperty).toBool())
                answer(socket, socket->read(maxLineLength + 1));
            socket->deleteLater();
        });
    }
}

void WindowsSingleInstance::readLine(QTcpSocket *socket)
{
    if (socket->property(answeredProperty).toBool()) {
        socket->readAll();
        return;
    }
    // A complete line is tried first. Without a newline, 64 bytes keep waiting, while 65 are
    // answered as unknown.
    if (socket->canReadLine())
        answer(socket, socket->readLine(maxLineLength + 2));
    else if (socket->bytesAvailable() > maxLineLength)
        answer(socket, socket->read(maxLineLength + 1));
}

void WindowsSingleInstance::answer(QTcpSocket *socket, const QByteArray &line)
{
    // Marked before writing, so that a disconnect from here on does not answer a second time.
    socket->setProperty(answeredProperty, true);
    QByteArray message = line;
    if (message.endsWith('\n'))
        message.chop(1);
    if (message.endsWith('\r'))
        message.chop(1);
    const bool known = message == QByteArrayLiteral("show_window");
    // After a disconnect the reply is skipped, but a known request still shows the window.
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(known ? QByteArrayLiteral("ok\n") : QByteArrayLiteral("unknown\n"));
        socket->readAll();
        finishSending(socket);
    }
    if (!known)
        return;
    qCInfo(lcSingleInstance, "Another start of the program asked to show the main window");
    m_showMainWindow();
}
