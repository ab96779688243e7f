#pragma once

#include "core/common/required.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/model/timed_object.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DataChangeNotifier;
class DeviceSettings;
class LiveActivityManager;
class QVContext;
class QVEvent;
class QVFolder;
class QVObject;
class QVProject;
class QVTask;
class RouteVisibilityService;
class TimerTicker;
class TimingRepository;

// The objects a period's timings belong to, by kind, in their light form.
struct TimedObjects
{
    QList<TimedObject> tasks;
    QList<TimedObject> projects;
    QList<TimedObject> folders;
    QList<TimedObject> contexts;
};

// What the time-tracking state holders work with; the shell fills it once.
struct TimerDependencies
{
    Required<TimingRepository> timings;
    // The program's hub of data changes: the timing writes are announced there, and the holders
    // follow it.
    Required<DataChangeNotifier> changes;
    // The task, project, folder or context of the kind and uuid; none when it is not stored.
    std::function<QCoro::Task<std::shared_ptr<QVObject>>(QVObjectType, QString)> objectByType;
    // Completes a task or project (`type` set), or the first open occurrence of a recurring task
    // (`type` absent); stops the object's running timing as part of the completion.
    std::function<QCoro::Task<>(QString uuid, std::optional<QVObjectType> type)> completeObject;
    // The usage events "time tracker started" (true) and "stopped" (false).
    std::function<void(bool started)> sendUsageEvent;
    // The user's live time-tracker setting.
    std::function<QCoro::Task<bool>()> isLiveActivityEnabled;
    // Shows the running timing outside the window; none in a time card shown on its own.
    std::optional<Required<LiveActivityManager>> liveActivity;
    QPointer<TimerTicker> ticker;
    // Tells the time tracker whether its page is the one shown; without it the page always counts as
    // shown.
    QPointer<RouteVisibilityService> routeVisibility;

    // The tasks, projects, folders and contexts among the uuids, in any state but deleted.
    std::function<QCoro::Task<TimedObjects>(QStringList uuids)> objectsByUuids;
    // For each stored folder, project or context among the uuids: its ancestors' uuids, outermost
    // first, then its own (a project's ancestors are folders).
    std::function<QCoro::Task<QHash<QString, QStringList>>(QVObjectType type, QStringList uuids)>
        uuidBreadcrumbs;
    // The completion and skip events of the tasks dated from the first day to the last.
    std::function<QCoro::Task<QList<QVEvent>>(QStringList taskUuids, QDateTime firstDay, QDateTime lastDay)>
        occurrenceEvents;
    // First weekday, date and time patterns of the timings' texts and of a period's title.
    Required<DeviceSettings> deviceSettings;
};
