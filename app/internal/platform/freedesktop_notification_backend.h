#pragma once

#include "core/domain/util/notification_manager.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>

#include <optional>

// Local notifications through the desktop's notification service (org.freedesktop.Notifications on
// the session bus). Each notification shown replaces the previous one of this application, so the
// running timer's notification is updated in place; a tap on one of its action buttons reaches the
// action handler with the notification's payload. The desktop asks for no permission.
class FreedesktopNotificationBackend : public QObject, public NotificationBackend
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

    // Over the session bus, reached on first use.
    explicit FreedesktopNotificationBackend(QObject *parent = nullptr);
    // Over `connection`; `service` names the notification service on it, empty on a private
    // connection to the service itself, which has no names.
    FreedesktopNotificationBackend(QDBusConnection connection, QString service, QObject *parent = nullptr);

    // Without a notification service (no session bus), nothing is shown and a warning is logged.
    QCoro::Task<> show(QString title, QString body, QList<NotificationAction> actions,
                       QString payload) override;
    QCoro::Task<Permission> permission() override;
    QCoro::Task<Permission> requestPermission() override;
    void openSystemSettings() override;
    void setActionHandler(std::function<void(QString, std::optional<QString>)> handler) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusConnection &connection();

    std::optional<QDBusConnection> m_connection;
    QString m_service = serviceName;
    bool m_subscribed = false;
    std::function<void(QString, std::optional<QString>)> m_actionHandler;
    // The payload of each notification that is still on screen, by its id.
    QHash<uint, QString> m_payloads;
    uint m_lastId = 0;
};
