/*
 * Two objects share the work: NotificationServiceObject is what callers reach over D-Bus, and
 * FakeNotificationService owns it, registers it on a peer and gives tests access to what it
 * recorded. A call arrives at Notify, which stores it and returns an id; signals go out through
 * send() on the same peer. attach() must therefore come before a signal is sent.
 */
#pragma once

// A notification service on the server side of a private D-Bus connection: records each Notify
// call and sends the service's signals.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <memory>

class NotificationServiceObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Call> calls;
    uint lastId = 0;
    uint nextId = 1;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(appName);
        Q_UNUSED(appIcon);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        calls.append({ replacesId, summary, body, actions });
        // A non-zero replacesId is kept as the id; otherwise a new one is taken, starting at 1, so
        // 0 is never handed out as a new id.
        lastId = replacesId != 0 ? replacesId : nextId++;
        return lastId;
    }
};

class FakeNotificationService : public QObject
{
    Q_OBJECT

public:
    const QList<NotificationServiceObject::Call> &calls() const { return m_object.calls; }
    uint lastId() const { return m_object.lastId; }

    void attach(const QDBusConnection &peer)
    {
        m_peer = std::make_unique<QDBusConnection>(peer);
        // The object's slots are exported under the interface named in its Q_CLASSINFO, so the
        // signature of Notify is part of the protocol.
        m_peer->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_object,
                               QDBusConnection::ExportAllSlots);
    }
    bool attached() const { return m_peer != nullptr; }

    void invokeAction(uint id, const QString &action) { send("ActionInvoked", { id, action }); }
    void closeNotification(uint id) { send("NotificationClosed", { id, 2u }); }

private:
    void send(const char *name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QString::fromLatin1(name));
        signal.setArguments(arguments);
        m_peer->send(signal);
    }

    NotificationServiceObject m_object;
    // Declared after m_object and so destroyed before it.
    std::unique_ptr<QDBusConnection> m_peer;
};
