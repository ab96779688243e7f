#pragma once

#include "core/common/clock.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/common/objects_result.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

class DeviceSettings;
class EventRepository;
class ProjectItemInfo;
class QVEvent;
class QVProject;
class QVTask;
class TimingRepository;

// What the PDF export reads from; the shell builds it. The daily plan's selection of a day and the
// project header row belong to their lists and come in as functions.
struct PdfExportSources
{
    using DayTasks = std::pair<ObjectsResult<QVTask>, QHash<QString, QVEvent>>;

    ObjectListDependencies lists;
    Required<TimingRepository> timings;
    Required<EventRepository> events;
    Required<DeviceSettings> device;
    // The day's tasks and its completion and skip events by task uuid.
    std::function<QCoro::Task<DayTasks>(QDateTime day, bool includeAlsoAvailable, bool includeCompleted)>
        dayTasks;
    std::function<QCoro::Task<ObjectsResult<QVProject>>(QDateTime day, bool includeAlsoAvailable,
                                                        bool includeCompleted)>
        dayProjects;
    // The header row of a project list, or none when no such project is stored.
    std::function<QCoro::Task<std::shared_ptr<const ProjectItemInfo>>(QString uuid)> projectInfo;
    std::function<QDateTime()> now = [] { return Clock::now(); };
};
