#pragma once

#include <QtCore/QObject>

class QLocalServer;
class QLocalSocket;

// Receives the links that a second start of the program hands over, on a local socket that only
// this user can reach (named after the per-user instance lock). One link per connection, at most
// `maxLinkBytes`, sent within `timeoutMs`, then the connection is closed; longer or slower input is
// dropped. The machine-wide loopback port of the window hand-over never carries links.
class DeepLinkServer : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 maxLinkBytes = 64 * 1024;
    static constexpr int defaultTimeoutMs = 1000;
    static constexpr int maxOpenConnections = 4;

    // The socket's path: the instance lock's path followed by ".links".
    static QString serverName();

    explicit DeepLinkServer(QObject *parent = nullptr, int timeoutMs = defaultTimeoutMs);

    // Listens at `name` (a stale socket left by an earlier run is removed: this process holds the
    // instance lock). False when it cannot.
    bool listen(const QString &name = serverName());
    QString errorString() const;

Q_SIGNALS:
    void linkReceived(const QString &link);

private:
    void accept();
    void finish(QLocalSocket *socket);

    QLocalServer *m_server;
    int m_timeoutMs;
    int m_open = 0;
};
