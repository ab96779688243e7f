#pragma once

#include "core/common/required.h"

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
// the shell builds it from the program's services.
struct ListRowDependencies
{
    Required<TaskRepository> tasks;
    Required<ProjectRepository> projects;
    Required<ContextRepository> contexts;
    Required<FolderRepository> folders;
    Required<EventRepository> events;
    Required<ResourceRepository> resources;
    Required<ReminderRepository> reminders;
    Required<ChecklistRepository> checklists;
    Required<SortingRepository> sortings; // the manual order of checklist items
    Required<FileStorage> files; // where the files of attachment rows are
    Required<AppSettings> settings; // the display settings of task rows
    Required<const DeviceSettings> deviceSettings; // the date and time patterns of the rows
};
