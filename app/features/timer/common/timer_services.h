#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class LiveActivityManager;
class QVObject;
class TimerTicker;
class TimingRepository;

// What the time-tracking state holders work with; the shell fills it once.
struct TimerServices
{
    std::shared_ptr<TimingRepository> timings;
    // The task, project, folder or context of the kind and uuid; none when it is not stored.
    std::function<QCoro::Task<std::shared_ptr<QVObject>>(QVObjectType, QString)> objectByType;
    // Completes a task or project (`type` set), or the first open occurrence of a recurring task
    // (`type` absent); stops the object's running timing as part of the completion.
    std::function<QCoro::Task<>(QString uuid, std::optional<QVObjectType> type)> completeObject;
    // The usage events "time tracker started" (true) and "stopped" (false).
    std::function<void(bool started)> sendUsageEvent;
    // The user's live time-tracker setting.
    std::function<QCoro::Task<bool>()> isLiveActivityEnabled;
    std::shared_ptr<LiveActivityManager> liveActivity;
    QPointer<TimerTicker> ticker;
};
