#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/edit/domain/audio_note_display_data.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/shared/edit/file_display_data.h"
#include "features/shared/file_drop/file_import_dependencies.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <memory>
#include <optional>
#include <utility>

class AppSettings;
class DeviceSettings;
class ReminderRepository;

// What the task editor's entry hands to its state holder when the editor opens.
struct EditTaskInputs
{
    std::optional<QVTask> task; // none: a new task
    std::optional<QVProject> project;
    QList<SelectionListItem> contextItems; // the task's contexts, in stored order
    // The day the editor was opened for, at the default end time; the end of a task without one.
    std::optional<QDateTime> endDate;
    // The start of the day the list showed.
    std::optional<QDateTime> openedDayDate;
    bool isFavorite = false; // for a new task
    std::optional<QString> title; // for a new task
    std::optional<QString> memo; // for a new task
    bool showMemo = false;
    bool showResources = false;
    QList<std::pair<QVResource, FileDisplayData>> existingFiles;
    QList<std::pair<QVResource, AudioNoteDisplayData>> existingAudioNotes;
    QList<std::pair<QVResource, PlatformFileData>> existingImages;
    QList<std::pair<QVResource, PlatformFileData>> existingVideos;
    // New files the caller shares with the editor, one list per kind.
    QList<PlatformFileData> initialFiles;
    QList<PlatformFileData> initialAudioNotes;
    QList<PlatformFileData> initialImages;
    QList<PlatformFileData> initialVideos;
};

// What the task editor reads and writes through; the shell fills it from the program's services.
struct EditTaskDependencies
{
    // The transactions and the usage-event sender.
    ObjectCommandDependencies commands;
    // The attachment store and the digest of the file import.
    FileImportDependencies files;
    // The lists the colour contexts are read from.
    ObjectListDependencies lists;
    Required<ReminderRepository> reminders;
    // The default start and end times of new dates.
    Required<AppSettings> settings;
    // The date and time patterns of the rule's summary and of the reminders.
    Required<const DeviceSettings> deviceSettings;
};
