/*
 * Hands one timing to the notification service as elapsed seconds plus a payload naming its
 * object, and remembers the timing's row id. A failing service is logged and does not reach the
 * awaiting caller.
 */
#include "features/shared/timer/live_activity_manager.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/notification_manager.h"

#include <QtCore/QVariantMap>

LiveActivityManager::LiveActivityManager(std::shared_ptr<NotificationManager> notifications)
    : m_notifications(std::move(notifications))
{ }

QCoro::Task<> LiveActivityManager::showActivity(std::shared_ptr<const QVObject> object, QVTiming timing)
{
    // Stored before the checks, so a call that shows nothing still changes lastTimingId().
    m_lastTimingId = timing.internalId.value_or(-1);
    if (m_lastTimingId == -1 || !object || !m_notifications)
        co_return;
    // A running timing counts up to now. A start later than the end gives 0 instead of a negative
    // time: start 100, end 90 yields 0.
    const QDateTime end = timing.stopDate.value_or(Clock::now());
    const qint64 elapsed = qMax<qint64>(0, end.toSecsSinceEpoch() - timing.startDate.toSecsSinceEpoch());
    const QVObjectType type = object->objectType();
    const auto *task = dynamic_cast<const QVTask *>(object.get());
    const QVariantMap payload {
        { QStringLiteral("uuid"), object->uuid },
        { QStringLiteral("object_type"), enumCode(type) },
        { QStringLiteral("repetition"), task && task->repetition.has_value() },
    };
    const bool mayComplete = type == QVObjectType::task || type == QVObjectType::project;
    // The local copy keeps the service alive during the await, even if this manager is destroyed
    // meanwhile.
    const std::shared_ptr<NotificationManager> notifications = m_notifications;
    try {
        co_await notifications->showTimeTracker(elapsed, payload, mayComplete);
    } catch (const std::exception &error) {
        qWarning("The time-tracker notification failed: %s", error.what());
    }
}
