/*
 * Sends each notification to the desktop as one Notify call on D-Bus and turns the service's
 * signals back into calls of the action handler. The id in the reply ties both directions
 * together: show files the payload under it and the slots look it up again. The next call carries
 * the same id, so the new notification takes the place of the old one.
 */
#include "internal/platform/freedesktop_notification_backend.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcNotifications, "qv.notifications")
} // namespace

FreedesktopNotificationBackend::FreedesktopNotificationBackend(QObject *parent)
    : QObject(parent)
{ }

FreedesktopNotificationBackend::FreedesktopNotificationBackend(QDBusConnection connection, QString service,
                                                               QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
{
    m_connection.emplace(std::move(connection));
}

QDBusConnection &FreedesktopNotificationBackend::connection()
{
    // Taps can only concern notifications shown, so the signals are followed from the first one on.
    if (!m_connection)
        m_connection.emplace(QDBusConnection::sessionBus());
    // A second subscription would deliver one action twice, so the flag limits this to the first
    // call.
    if (!m_subscribed) {
        m_subscribed = true;
        m_connection->connect(m_service, objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                              SLOT(onActionInvoked(uint, QString)));
        m_connection->connect(m_service, objectPath, interfaceName, QStringLiteral("NotificationClosed"),
                              this, SLOT(onNotificationClosed(uint, uint)));
    }
    return *m_connection;
}

QCoro::Task<> FreedesktopNotificationBackend::show(QString title, QString body,
                                                   QList<NotificationAction> actions, QString payload)
{
    QDBusConnection &bus = connection();
    if (!bus.isConnected()) {
        qCWarning(lcNotifications, "No notification service: %s", qPrintable(bus.lastError().message()));
        co_return;
    }
    // The action list alternates keys and labels.
    QStringList actionList;
    for (const NotificationAction &action : actions)
        actionList << action.id << action.label;
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, objectPath, interfaceName, QStringLiteral("Notify"));
    // The second argument is the id to replace, and 0 asks for a new notification: after a reply
    // of 7, the next call sends 7. An expiry of -1 leaves the time on screen to the desktop.
    call << QCoreApplication::applicationName() << m_lastId << QString() << title << body << actionList
         << QVariantMap() << -1;

    // This object may be destroyed while the coroutine waits, so its members are used afterwards
    // only if this pointer is still set.
    QPointer<FreedesktopNotificationBackend> self(this);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call));
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        qCWarning(lcNotifications, "The notification was not shown: %s", qPrintable(reply.error().message()));
        co_return;
    }
    if (!self)
        co_return;
    // A replacement normally comes back with the same id, so the old payload goes first; in the
    // other order the new one would be removed.
    m_payloads.remove(m_lastId);
    m_lastId = reply.value();
    m_payloads.insert(m_lastId, payload);
}

QCoro::Task<NotificationBackend::Permission> FreedesktopNotificationBackend::permission()
{
    co_return Permission::granted;
}

QCoro::Task<NotificationBackend::Permission> FreedesktopNotificationBackend::requestPermission()
{
    co_return Permission::granted;
}

void FreedesktopNotificationBackend::openSystemSettings()
{ }

void FreedesktopNotificationBackend::setActionHandler(
    std::function<void(QString, std::optional<QString>)> handler)
{
    m_actionHandler = std::move(handler);
}

void FreedesktopNotificationBackend::onActionInvoked(uint id, const QString &actionKey)
{
    // Other applications' notifications are announced on the same bus.
    const auto payload = m_payloads.constFind(id);
    if (payload == m_payloads.cend() || !m_actionHandler)
        return;
    // An exception must not pass from a slot into Qt's event loop, so a handler's standard
    // exception ends in a log line.
    try {
        m_actionHandler(actionKey, payload->isEmpty() ? std::nullopt : std::optional<QString>(*payload));
    } catch (const std::exception &error) {
        qCWarning(lcNotifications, "The notification action was not recorded: %s", error.what());
    }
}

void FreedesktopNotificationBackend::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    m_payloads.remove(id);
    // With the latest notification gone there is nothing to replace, and 0 makes the next show
    // open a new one.
    if (id == m_lastId)
        m_lastId = 0;
}
