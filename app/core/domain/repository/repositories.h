#pragma once

#include "core/domain/sync/server_clock.h"

class ChecklistRepository;
class ContextRepository;
class EventRepository;
class FileFolderRepository;
class FolderRepository;
class ProjectRepository;
class ResourceRepository;
class SortingRepository;
class TaskRepository;
class TimingRepository;

// The repositories of one unit of work. Handed to a `TransactionRunner` action, they are bound to
// that transaction: what the action writes through them commits or rolls back together. They live
// as long as the action runs; keep no reference beyond it.
class Repositories
{
public:
    virtual ~Repositories() = default;

    virtual TaskRepository &tasks() = 0;
    virtual ProjectRepository &projects() = 0;
    virtual EventRepository &events() = 0;
    virtual TimingRepository &timings() = 0;
    virtual SortingRepository &sortings() = 0;
    virtual FolderRepository &folders() = 0;
    virtual ContextRepository &contexts() = 0;
    virtual ChecklistRepository &checklists() = 0;
    virtual FileFolderRepository &fileFolders() = 0;
    virtual ResourceRepository &resources() = 0;
    // The server-corrected clock, read inside the transaction.
    virtual ServerClock clock() const = 0;
};
