#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

class NotificationManager;
class QVObject;
class QVTiming;

// Shows the running timing outside the window as a time-tracker notification with a running
// clock, a complete button (tasks and projects) and a stop button. Used only while the user's
// live time-tracker setting is on; the desktop offers no switch for it, so there it stays off.
class LiveActivityManager
{
public:
    explicit LiveActivityManager(std::shared_ptr<NotificationManager> notifications);

    bool isLiveActivitySupported() const { return true; }

    // Nothing for a timing without row id. Failures of the notification service stay here.
    QCoro::Task<> showActivity(std::shared_ptr<const QVObject> object, QVTiming timing);

    // The row id of the last timing shown; -1 before the first or for one without row id.
    qint64 lastTimingId() const { return m_lastTimingId; }

private:
    std::shared_ptr<NotificationManager> m_notifications;
    qint64 m_lastTimingId = -1;
};
