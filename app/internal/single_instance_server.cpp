#include "internal/single_instance_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QWidget>

namespace {

Q_LOGGING_CATEGORY(lcSingleInstance, "qv.single_instance")

QPointer<WindowsSingleInstance> processServer;

} // namespace

void WindowsSingleInstance::init(QWidget *mainWindow)
{
    if (processServer)
        return;
    QPointer<QWidget> window(mainWindow);
    auto *server =
        new WindowsSingleInstance([window] { showMainWindow(window); }, QCoreApplication::instance());
    if (!server->listen(port)) {
        qCWarning(lcSingleInstance,
                  "Cannot listen on 127.0.0.1:%u (%s); another start of the program "
                  "will not bring this window forward",
                  unsigned(port), qPrintable(server->errorString()));
        delete server;
        return;
    }
    processServer = server;
}

WindowsSingleInstance::WindowsSingleInstance(std::function<void()> showMainWindow, QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_showMainWindow(std::move(showMainWindow))
{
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
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readChunk(socket); });
        // The peer closes; the connection's object goes with it.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void WindowsSingleInstance::readChunk(QTcpSocket *socket)
{
    // Each chunk on its own: a message split over two chunks, or two messages in one, is not
    // "show_window".
    const QByteArray chunk = socket->readAll();
    if (chunk != QByteArrayLiteral("show_window"))
        return;
    qCInfo(lcSingleInstance, "Another start of the program asked to show the main window");
    m_showMainWindow();
}
