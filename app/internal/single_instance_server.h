#pragma once

#include "core/presentation/window/window_manager.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QTcpServer;
class QTcpSocket;
class QWidget;

// The receiving side of the program's single-instance hand-over: a TCP server on the IPv4 loopback
// address that shows the main window whenever a received chunk of bytes reads exactly "show_window".
// It sends nothing back and leaves closing a connection to the peer; any other input is ignored.
class WindowsSingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 port = 49115;

    // Starts the process-wide server on 127.0.0.1:49115 for `mainWindow`; does nothing when it runs
    // already. When the port cannot be bound, the failure is logged and the application runs on
    // without the server (another start of the program then cannot bring this window forward).
    static void init(QWidget *mainWindow);

    // A server that calls `showMainWindow` for every "show_window" it receives; not yet listening.
    explicit WindowsSingleInstance(std::function<void()> showMainWindow, QObject *parent = nullptr);

    // Listens on 127.0.0.1 at `listenPort` (0: any free port). False when the port cannot be bound.
    bool listen(quint16 listenPort);
    quint16 serverPort() const;
    QString errorString() const;

private:
    void acceptConnections();
    void readChunk(QTcpSocket *socket);

    QTcpServer *m_server;
    std::function<void()> m_showMainWindow;
};
