#pragma once

#include "internal/window/window_manager.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QTcpServer;
class QTcpSocket;
class QWidget;

// The receiving side of the program's single-instance hand-over: a TCP server on the IPv4 loopback
// address. Each connection carries one line, "show_window" (a newline or the end of the stream ends
// it), which shows the main window; the server answers "ok" or "unknown" on a line of its own and
// closes. A connection that sends no complete line within the time-out, or more than a short line,
// is closed; beyond a few open connections further ones are closed at once.
class WindowsSingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 port = 49115;
    static constexpr int maxOpenConnections = 4;
    static constexpr int defaultTimeoutMs = 2000;

    // The port to use: `port`, unless the environment variable QV_HAND_OVER_PORT names another
    // (tests run the program on a port of their own).
    static quint16 configuredPort();

    // Starts the process-wide server on 127.0.0.1 at `configuredPort()` for `mainWindow`; does
    // nothing when it runs already. When the port cannot be bound, the failure is logged and the
    // application runs on without the server (another start of the program then cannot bring this
    // window forward).
    static void init(QWidget *mainWindow);

    // A server that calls `showMainWindow` for every "show_window" it receives; not yet listening.
    explicit WindowsSingleInstance(std::function<void()> showMainWindow, QObject *parent = nullptr,
                                   int timeoutMs = defaultTimeoutMs);

    // Listens on 127.0.0.1 at `listenPort` (0: any free port). False when the port cannot be bound.
    bool listen(quint16 listenPort);
    quint16 serverPort() const;
    QString errorString() const;
    int openConnections() const { return m_openConnections; }

private:
    void acceptConnections();
    void readLine(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &line);

    QTcpServer *m_server;
    std::function<void()> m_showMainWindow;
    int m_timeoutMs;
    int m_openConnections = 0;
};
