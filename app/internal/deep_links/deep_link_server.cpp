/*
 * Takes links from a local socket and emits them as a signal. Input stays buffered in the socket
 * until the peer closes the connection, and the whole link is then read at once; the timeout or
 * the size check can end a connection earlier. A done property on the socket keeps these endings,
 * which can follow one another, from being handled twice.
 */
#include "internal/deep_links/deep_link_server.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {
const char *const doneProperty = "qvDone";
}

QString DeepLinkServer::serverName()
{
    // The same rule as the program's instance lock.
    QString lock = qEnvironmentVariable("QV_INSTANCE_LOCK_FILE");
#if defined(_WIN32)
    if (lock.isEmpty())
        lock = QStringLiteral("quorvel2-") + qEnvironmentVariable("USERNAME");
#else
    if (lock.isEmpty()) {
        const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        lock = !runtimeFolder.isEmpty()
            ? QDir(runtimeFolder).filePath(QStringLiteral("quorvel2.lock"))
            : QDir(QDir::tempPath()).filePath(QStringLiteral("quorvel2-%1.lock").arg(getuid()));
    }
#endif
    // With the runtime folder /run/user/1000 and no lock variable set, this gives
    // /run/user/1000/quorvel2.lock.links.
    return lock + QStringLiteral(".links");
}

DeepLinkServer::DeepLinkServer(QObject *parent, int timeoutMs)
    : QObject(parent)
    , m_server(new QLocalServer(this))
    , m_timeoutMs(timeoutMs)
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Limits the connections still waiting in the server's queue; accepted ones are counted in
    // m_open.
    m_server->setMaxPendingConnections(maxOpenConnections);
    connect(m_server, &QLocalServer::newConnection, this, &DeepLinkServer::accept);
}

bool DeepLinkServer::listen(const QString &name)
{
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString DeepLinkServer::errorString() const
{
    return m_server->errorString();
}

void DeepLinkServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_open >= maxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        // The slot is freed when the socket object is destroyed, not when the peer leaves, so an
        // accepted socket must reach deleteLater() on whichever path ends it.
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        auto *timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] {
            // Set before abort(), which can emit disconnected and would then make finish() deliver
            // a partial link.
            socket->setProperty(doneProperty, true);
            socket->abort();
            socket->deleteLater();
        });
        timeout->start(m_timeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [socket] {
            // Nothing is consumed here, so bytesAvailable() is the total so far: 65536 bytes still
            // pass, 65537 do not.
            if (socket->bytesAvailable() > maxLinkBytes) {
                socket->setProperty(doneProperty, true);
                socket->abort();
                socket->deleteLater();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        // A peer that wrote and closed before the connect above has already emitted its
        // disconnected signal, so finish() is called by hand.
        if (socket->state() != QLocalSocket::ConnectedState)
            finish(socket);
    }
}

void DeepLinkServer::finish(QLocalSocket *socket)
{
    if (socket->property(doneProperty).toBool())
        return;
    socket->setProperty(doneProperty, true);
    const QByteArray bytes = socket->readAll();
    socket->deleteLater();
    if (bytes.size() > maxLinkBytes)
        return;
    const QString link = QString::fromUtf8(bytes).trimmed();
    if (!link.isEmpty())
        Q_EMIT linkReceived(link);
}
