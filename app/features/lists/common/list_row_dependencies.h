#pragma once

#include <memory>

class AppSettings;
class ChecklistRepository;
class ContextRepository;
class DeviceSettings;
class EventRepository;
class FileStorage;
class FolderRepository;
class ProjectRepository;
class ReminderRepository;
class ResourceRepository;
class SortingRepository;
class TaskRepository;

// What the row builder of the lists (ListItemsHelperMixin) reads besides the objects it is given;
// the shell builds it from its registrations. A build that needs a part left empty fails with
// MissingListDependencyException.
struct ListRowDependencies
{
    std::shared_ptr<TaskRepository> tasks;
    std::shared_ptr<ProjectRepository> projects;
    std::shared_ptr<ContextRepository> contexts;
    std::shared_ptr<FolderRepository> folders;
    std::shared_ptr<EventRepository> events;
    std::shared_ptr<ResourceRepository> resources;
    std::shared_ptr<ReminderRepository> reminders;
    std::shared_ptr<ChecklistRepository> checklists;
    std::shared_ptr<SortingRepository> sortings; // the manual order of checklist items
    std::shared_ptr<FileStorage> files; // where the files of attachment rows are
    std::shared_ptr<AppSettings> settings; // the display settings of task rows
    std::shared_ptr<const DeviceSettings> deviceSettings; // the date and time patterns of the rows
};
