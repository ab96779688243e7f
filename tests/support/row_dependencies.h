/*
 * Builds, in one call, the bundle of repositories, attachment store and settings that list rows
 * read from. Each repository wraps the one data source passed in, so rows and test look at the
 * same stored data. A second call gives new repository objects over the same source and the same
 * settings objects.
 */
#pragma once

#include "core/data/datasource/data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "features/lists/common/list_row_dependencies.h"

#include <memory>

namespace testing_support {

// What the row builder reads, over `source` and an attachment store in `fileFolder`, as the shell
// builds it from a program's services; for tests that build rows without registering them.
inline ListRowDependencies rowDependenciesOver(const std::shared_ptr<DataSource> &source,
                                               std::shared_ptr<AppSettings> settings,
                                               std::shared_ptr<const DeviceSettings> deviceSettings,
                                               const QString &fileFolder)
{
    // Designated initializers have to follow the order in which ListRowDependencies declares its
    // members, so a new entry goes in at its declared place. A shared pointer member left out here
    // still compiles and is null unless it has a default. The two settings pointers are moved
    // because this is their last use, while `source` is needed again for each repository.
    return { .tasks = std::make_shared<TaskDataRepository>(source),
             .projects = std::make_shared<ProjectDataRepository>(source),
             .contexts = std::make_shared<ContextDataRepository>(source),
             .folders = std::make_shared<FolderDataRepository>(source),
             .events = std::make_shared<EventDataRepository>(source),
             .resources = std::make_shared<ResourceDataRepository>(source),
             .reminders = std::make_shared<ReminderDataRepository>(source),
             .checklists = std::make_shared<ChecklistDataRepository>(source),
             .sortings = std::make_shared<SortingDataRepository>(source),
             .files = std::make_shared<LocalFileStorage>(fileFolder),
             .settings = std::move(settings),
             .deviceSettings = std::move(deviceSettings) };
}

} // namespace testing_support
