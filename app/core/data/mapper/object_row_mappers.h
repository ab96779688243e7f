#pragma once

#include "core/data/mapper/db_object_records.h"

class QVContext;
class QVFileFolder;
class QVFolder;
class QVProject;
class QVTask;

// The container kinds to and from their stored rows: the only place where stored codes, seconds,
// flags and comma-joined lists become domain values. Stateless.

struct TaskMapper
{
    // A completed task without a stored completion date takes its change date.
    static QVTask fromDatabase(const DbTask &record);
    // Fails with UnsupportedOperationException for a task with a rule but without both dates.
    static DbTask toDatabase(const QVTask &task);
};

struct ProjectMapper
{
    static QVProject fromDatabase(const DbProject &record);
    static DbProject toDatabase(const QVProject &project);
};

struct FolderMapper
{
    static QVFolder fromDatabase(const DbFolder &record);
    static DbFolder toDatabase(const QVFolder &folder);
};

struct ContextMapper
{
    static QVContext fromDatabase(const DbContext &record);
    static DbContext toDatabase(const QVContext &context);
};

struct FileFolderMapper
{
    static QVFileFolder fromDatabase(const DbFileFolder &record);
    static DbFileFolder toDatabase(const QVFileFolder &folder);
};
