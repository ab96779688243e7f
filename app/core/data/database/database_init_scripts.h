#pragma once

#include "core/data/sql/sql_types.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

// The texts of schema version 10: the sixteen tables, the indexes and the built-in system objects
// (two projects, three folders, twenty contexts) with their fixed uuids. Every text is built once.
class DatabaseInitScripts
{
public:
    // Tables.
    static const QString createContextTable;
    static const QString createFolderTable;
    static const QString createProjectTable;
    static const QString createTaskTable;
    static const QString createContextsProjectsTable;
    static const QString createContextsTasksTable;
    static const QString createEventTable;
    static const QString createConfigTable;
    static const QString createReminderTable;
    static const QString createSortingTable;
    static const QString createTimingTable;
    static const QString createChecklistTable;
    static const QString createResourceTable;
    static const QString createResourcesObjectsTable;
    static const QString createAiDialogTable;
    static const QString createFileFolderTable;

    // Indexes.
    static const QString createTaskStateIndex;
    static const QString createTaskParentIdIndex;
    static const QString createTaskFavoriteIndex;
    static const QString createTaskSyncedIndex;
    static const QString createTaskRepetitionIndex;
    static const QString createTaskRepEndDateIndex;
    static const QString createCtxTaskIdIndex;
    static const QString createProjectStateIndex;
    static const QString createProjectParentIdIndex;
    static const QString createProjectFavoriteIndex;
    static const QString createProjectSyncedIndex;
    static const QString createCtxProjectIdIndex;
    static const QString createFolderStateIndex;
    static const QString createFolderParentIdIndex;
    static const QString createFolderFavoriteIndex;
    static const QString createFolderSyncedIndex;
    static const QString createContextStateIndex;
    static const QString createContextParentIdIndex;
    static const QString createContextFavoriteIndex;
    static const QString createContextSyncedIndex;
    static const QString createEventObjectUuidIndex;
    static const QString createEventTypeDateIndex;
    static const QString createReminderObjectIdIndex;
    static const QString createReminderSyncedIndex;
    static const QString createSortingListIndex;
    static const QString createTimingStateIndex;
    static const QString createTimingObjectIdIndex;
    static const QString createTimingSyncedIndex;
    static const QString createChecklistSyncedIndex;
    static const QString createChecklistParentIdTaskDateIndex;
    static const QString createResourceSyncedIndex;
    static const QString createResourceTypeIndex;
    static const QString createResourceParentRelationIndex;
    static const QString createResourceIdRelationIndex;
    static const QString createFileFolderStateIndex;
    static const QString createFileFolderParentIdIndex;
    static const QString createFileFolderSyncedIndex;
    // Made only by the upgrade to version 10, never by the creation script.
    static const QString createFileFolderTypeIndex;

    // Indexes for the reads of the lists, made when a file of this version is opened. They are not
    // part of the schema: no result depends on them, the version stays, and every reader of this
    // version still reads and writes the file. Each day index is partial to the rows whose dates
    // the day reads compare, and holds the status so that the day counts stay in the index.
    static const QStringList &readIndexes();

    // The creation script of a new file, in order: fifty-six statements.
    static std::vector<SqlStatement> creationScript();

    // The three inserts of the system objects (projects, folders, contexts), built at their first
    // use in this process with the titles of the interface language active at that moment.
    static const SqlStatement &createSystemProjects();
    static const SqlStatement &createSystemFolders();
    static const SqlStatement &createSystemContexts();

    // The twenty-five uuids of the system objects, in the order in which the timestamp correction
    // holds them.
    static const QStringList &systemUuids();

private:
    static QString createIndex(const QString &name, const QString &table, const QStringList &columns);
};

// uuid -> title of every system object, looked up once per process at its first use.
const QHash<QString, QString> &systemObjectTitles();
