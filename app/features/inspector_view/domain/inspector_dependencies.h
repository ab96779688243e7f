#pragma once

#include "core/common/required.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ContextRepository;
class DeviceSettings;
class FolderRepository;
class ProjectRepository;
class TaskRepository;
class TimingRepository;

// What the inspector's state holder reads and writes through; the shell fills it.
struct InspectorDependencies
{
    Required<ProjectRepository> projects;
    Required<FolderRepository> folders;
    Required<ContextRepository> contexts;
    Required<TaskRepository> tasks;
    Required<TimingRepository> timings;
    Required<AppSettings> settings;
    // The date and time patterns of a project's dates.
    Required<const DeviceSettings> deviceSettings;
    ObjectCommandDependencies commands;
    // For each stored object of the kind among the uuids: its ancestors' uuids, outermost first,
    // then its own, in one read. Empty: each is read through its repository.
    std::function<QCoro::Task<QHash<QString, QStringList>>(QVObjectType type, QStringList uuids)>
        uuidBreadcrumbs;
    // Completes an open project or reopens a completed one (`isComplete`: completed before) and
    // plays the toggle's sound.
    std::function<QCoro::Task<>(QString uuid, bool isComplete)> toggleCompletion;
};
