#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// One action button of a notification.
struct NotificationAction
{
    QString id;
    QString label;
};

// The platform's local-notification service. On this desktop: freedesktop notifications over
// D-Bus; tests use a recording fake.
class NotificationBackend
{
public:
    enum class Permission { granted, denied, permanentlyDenied };

    virtual ~NotificationBackend() = default;
    virtual QCoro::Task<> show(QString title, QString body, QList<NotificationAction> actions,
                               QString payload) = 0;
    virtual QCoro::Task<Permission> permission() = 0;
    virtual QCoro::Task<Permission> requestPermission() = 0;
    virtual void openSystemSettings() = 0;
    // Called with (action id, payload or none) for each action tap.
    virtual void setActionHandler(std::function<void(QString, std::optional<QString>)> handler) = 0;
};

// Shows the running timing as a notification with its action buttons, and records action taps in
// "ntf_actions.json" in the application-support folder.
class NotificationManager
{
public:
    explicit NotificationManager(std::shared_ptr<NotificationBackend> backend);

    QCoro::Task<> showTimeTracker(qint64 elapsedSeconds, QVariantMap payload, bool mayComplete);
    QCoro::Task<bool> hasTimeTrackerPermission();
    QCoro::Task<bool> requestTimeTrackerPermission();

    // Appends one tap to the action file ("complete" and "stop_time_tracker" only; any other id
    // rewrites the file unchanged). Throws when the file does not hold a JSON array of objects,
    // leaving it untouched.
    static void recordActionTap(const QString &actionId, const std::optional<QString> &payload);
    static QString actionFilePath();

private:
    std::shared_ptr<NotificationBackend> m_backend;
};
