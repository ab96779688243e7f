/*
 * Shows the elapsed time of a running timing through the notification backend, asks for the
 * permission to do so, and keeps taps on its buttons in a JSON file. The button ids that
 * showTimeTracker hands out come back through the handler set in the constructor, and
 * recordActionTap stores only those two ids, so both places must change together. A tap reads the
 * whole file, adds one entry and writes it back. showTimeTracker does not check the permission
 * itself; that is left to its caller.
 */
#include "core/domain/util/notification_manager.h"

#include "core/common/localization/localization.h"
#include "core/common/qv_exception.h"
#include "core/domain/util/app_support_directory.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>

NotificationManager::NotificationManager(std::shared_ptr<NotificationBackend> backend)
    : m_backend(std::move(backend))
{
    // The lambda captures nothing and calls a static method, so it stays valid even when the
    // shared backend outlives this manager. An exception from recordActionTap leaves through the
    // backend's call of the handler.
    m_backend->setActionHandler([](const QString &actionId, const std::optional<QString> &payload) {
        recordActionTap(actionId, payload);
    });
}

QCoro::Task<> NotificationManager::showTimeTracker(qint64 elapsedSeconds, QVariantMap payload,
                                                   bool mayComplete)
{
    QList<NotificationAction> actions;
    if (mayComplete)
        actions.append({ QStringLiteral("complete"), translate(QStringLiteral("complete_title")) });
    actions.append({ QStringLiteral("stop_time_tracker"), translate(QStringLiteral("stop_button_title")) });
    // Hours are neither padded nor wrapped at 24, while minutes and seconds take two digits: 3725
    // gives "1:02:05" and 90000 gives "25:00:00".
    const QString body = QStringLiteral("%1:%2:%3")
                             .arg(elapsedSeconds / 3600)
                             .arg((elapsedSeconds / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(elapsedSeconds % 60, 2, 10, QLatin1Char('0'));
    // The backend takes the payload as plain text. A tap stores that text as a JSON string, not as
    // a nested object, so a reader of the action file has to parse it a second time.
    const QString payloadText =
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact));
    co_await m_backend->show(translate(QStringLiteral("time_tracker_title")), body, actions, payloadText);
}

QCoro::Task<bool> NotificationManager::hasTimeTrackerPermission()
{
    co_return (co_await m_backend->permission()) == NotificationBackend::Permission::granted;
}

QCoro::Task<bool> NotificationManager::requestTimeTrackerPermission()
{
    NotificationBackend::Permission status = co_await m_backend->permission();
    // Here a request is not made at all. The result is false at once, without waiting for what the
    // user changes in the settings, so a later hasTimeTrackerPermission call has to pick up the
    // new state.
    if (status == NotificationBackend::Permission::permanentlyDenied) {
        m_backend->openSystemSettings();
        co_return false;
    }
    // A permission that is already granted skips this block and returns true without a request.
    if (status == NotificationBackend::Permission::denied) {
        status = co_await m_backend->requestPermission();
        // The desktop has no further platform-specific request.
        if (status != NotificationBackend::Permission::granted)
            co_return false;
    }
    co_return status == NotificationBackend::Permission::granted;
}

QString NotificationManager::actionFilePath()
{
    return QDir(getAppSupportDirectory()).filePath(QStringLiteral("ntf_actions.json"));
}

void NotificationManager::recordActionTap(const QString &actionId, const std::optional<QString> &payload)
{
    const QString path = actionFilePath();
    QByteArray text;
    QFile file(path);
    // A file that does not exist yet counts as empty, and so does one with only white space: both
    // start a new array.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw QVException(QStringLiteral("Cannot read the notification-action file"));
        text = file.readAll();
        file.close();
    }
    QJsonArray actions;
    if (!text.trimmed().isEmpty()) {
        // Malformed JSON gives a null document, which is not an array either, so broken text also
        // ends in the exception below.
        const QJsonDocument document = QJsonDocument::fromJson(text);
        if (!document.isArray())
            throw QVException(QStringLiteral("The notification-action file is not a JSON array"));
        actions = document.array();
        // All entries are checked before the file is opened for writing. The const view keeps the
        // loop from detaching the array.
        for (const QJsonValue &value : std::as_const(actions)) {
            if (!value.isObject())
                throw QVException(QStringLiteral("The notification-action file holds a non-object entry"));
        }
    }
    if (actionId == QLatin1String("complete") || actionId == QLatin1String("stop_time_tracker")) {
        QJsonObject entry;
        entry.insert(QStringLiteral("action"), actionId);
        // The key is written even without a payload: null means that none came with the tap, which
        // differs from an empty string.
        entry.insert(QStringLiteral("payload"),
                     payload ? QJsonValue(*payload) : QJsonValue(QJsonValue::Null));
        actions.append(entry);
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // on the way keeps the taps recorded earlier.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(actions).toJson(QJsonDocument::Compact)) < 0 || !out.commit())
        throw QVException(QStringLiteral("Cannot write the notification-action file"));
}
