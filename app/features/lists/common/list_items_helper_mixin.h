#pragma once

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/child_count_formatter.h"
#include "features/lists/common/list_dates_formatter.h"
#include "features/lists/common/list_items_helper.h"
#include "features/lists/common/list_row_dependencies.h"
#include "features/lists/common/objects_result.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ChecklistItemData;
class ContextRepository;
class DeviceSettings;
class EventRepository;
class FolderRepository;
class ProjectRepository;
class QVContext;
class QVFolder;
class QVProject;
class ResourceRepository;
class TaskRepository;
struct TaskRowReads;

// Options of the row builder below.
struct PrepareTaskListItemsOptions
{
    bool fetchRepetitionEvents = true;
    bool hideParent = false;
    bool includeChecklists = false; // the rows carry their checklist items
    bool includeParentInfo = false;
    bool lazyRows = true; // see TaskListItemsOptions
    bool prepareCompletedTasks = true;
    std::optional<QVSorting> sorting;
    bool useDefaultSorting = true;
    // The tasks may be keys (see TaskRepository::getTaskKeysByParent): only the first `wholeRows`
    // tasks of the lists, active then done, are read whole and get their extra data; the others
    // show their titles and dates (`ListItemsResult::whole`).
    std::optional<qsizetype> wholeRows;
};

struct TaskListItemsOptions
{
    std::optional<QDateTime> dayDate; // the occurrence day whose checklist items are shown
    bool hideParent = false;
    bool includeChecklists = false; // the rows carry their checklist items (their count always)
    bool includeContextsInfo = false;
    bool includeParentInfo = false;
    // Light rows whose dates texts, context chips and recurrence strip are built when a view shows
    // them (`shownRow`); otherwise full rows.
    bool lazyRows = true;
    // Every event of the recurring tasks, when the caller has read them already.
    std::shared_ptr<const QHash<QString, QList<QVEvent>>> seriesEvents;
    bool showCompletionForRecurring = false;
    std::function<bool(const QVTask &)> skipGetter; // which done rows are skipped occurrences
    // Only the first rows of the lists, taken one list after the other, get their extra data read;
    // the others are built from their tasks alone (tasks read as keys, whose rows are replaced once
    // the whole list is read).
    std::optional<qsizetype> extrasOfFirst;
};

// What the list builder read beforehand; anything absent is looked up for the one row.
struct TaskListItemOptions
{
    // The clock of the whole build; read for the row when absent.
    std::optional<ListClock> clock;
    qint64 checklistItemCount = 0;
    std::optional<QList<std::shared_ptr<const ChecklistItemData>>> checklistsInfoList;
    std::optional<QList<LinkedObjectInfo>> contextInfoList;
    std::optional<QList<QVEvent>> events;
    std::optional<bool> hasActiveReminders;
    std::optional<bool> hasResources;
    std::optional<LinkedObjectInfo> parentInfo;
    bool lookUpParentInfo = true; // without `parentInfo`, read the parent chip for this row
    bool hideParent = false;
    bool isSkipped = false;
    bool showCompletionForRecurring = false;
    bool showTaskEndTime = true;
    bool showTaskStartTime = true;
};

struct ProjectListItemsOptions
{
    bool allowArchivedChildrenCount = false;
    bool includeContextsInfo = false;
    bool includeParentInfo = false;
    std::optional<QString> filterContextUuid; // the context whose list is built
    // A first screen: only the first rows read their task counts; the others show none until the
    // whole list replaces them.
    std::optional<qsizetype> countsOfFirst;
};

struct ProjectListItemOptions
{
    // The clock of the whole build; read for the row when absent.
    std::optional<ListClock> clock;
    std::optional<QString> filterContextUuid;
    std::optional<bool> hasActiveReminders;
    std::optional<LinkedObjectInfo> parentInfo;
    bool lookUpParentInfo = true; // without `parentInfo`, read the parent chip for this row
    // The breadcrumbs of the contexts of every row of a list, read once for all of them; without
    // them the row reads its own.
    std::shared_ptr<const QHash<QString, QStringList>> contextBreadcrumbs;
    bool showTaskEndTime = true;
    bool showTaskStartTime = true;
};

struct PrepareTaskListOptions
{
    bool fetchRepetitionEvents = true;
    QHash<QString, QList<QVEvent>> *seriesEvents = nullptr; // receives the events read, per task uuid
    QSet<QString> *skipEventSet = nullptr; // receives the keys of skipped occurrences
    std::optional<QVSorting> sorting;
    bool useDefaultSorting = true;
};

// The row builder of every list: turns tasks, projects, folders, contexts and attachments into the
// rows of a list, and prepares the occurrences of recurring tasks.
//
// The extra data of a list (breadcrumbs, context titles, occurrence events, checklist items and
// counts, reminders, attachments, child counts) is read with one query per kind for the whole list,
// then the rows are built in input order; objects that a display setting leaves out give no row.
// Repositories and settings are the ones given at construction. Repository errors reach the caller.
//
// The operations are coroutines of the object: keep it alive until they complete.
class ListItemsHelperMixin
{
public:
    using Checklist = std::shared_ptr<const ChecklistItemData>;
    using SkipGetter = std::function<bool(const QVTask &)>;

    explicit ListItemsHelperMixin(ListRowDependencies rows);
    virtual ~ListItemsHelperMixin();

    // Prepared, split and sorted tasks as rows: active rows, and done rows (completed tasks, done
    // copies of occurrences, skipped occurrences) unless `prepareCompletedTasks` is off.
    QCoro::Task<ListItemsResult> prepareTaskListItems(QList<QVTask> tasks,
                                                      PrepareTaskListItemsOptions options = {});
    QCoro::Task<QList<ListItemRef>> mapToTaskListItems(QList<QVTask> tasks,
                                                       TaskListItemsOptions options = {});
    // The rows of several lists of one screen, their extra data read once for all of them. The lists
    // share `options` but the skip getter, which is the list's own in `skipGetters` (none when absent).
    QCoro::Task<QList<QList<ListItemRef>>> mapToTaskListItemLists(QList<QList<QVTask>> lists,
                                                                  TaskListItemsOptions options,
                                                                  QList<SkipGetter> skipGetters = {});
    QCoro::Task<std::shared_ptr<const TaskItemInfo>> mapToTaskListItem(QVTask task, bool includeContextsInfo,
                                                                       bool includeParentInfo,
                                                                       TaskListItemOptions options = {});

    QCoro::Task<QList<ListItemRef>> mapToProjectListItems(QList<QVProject> projects,
                                                          ProjectListItemsOptions options = {});
    // Without `taskCount` (not counted yet) the row has no subtitle.
    QCoro::Task<std::shared_ptr<const ProjectItemInfo>>
    mapToProjectListItem(QVProject project, std::optional<qint64> taskCount, bool includeContextsInfo,
                         bool includeParentInfo, ProjectListItemOptions options = {});

    QCoro::Task<QList<ListItemRef>> mapToContextListItems(QList<QVContext> contexts);
    std::shared_ptr<const ContextItemInfo> mapToContextListItem(const QVContext &context, qint64 childCount,
                                                                qint64 projectCount, qint64 taskCount) const;

    QCoro::Task<QList<ListItemRef>> mapToFolderListItems(QList<QVFolder> folders,
                                                         bool allowArchivedChildrenCount = false);
    std::shared_ptr<const FolderItemInfo> mapToFolderListItem(const QVFolder &folder, qint64 folderCount,
                                                              qint64 projectCount) const;

    // `rows` with the counts of their project and folder rows as they are now: a row whose count
    // changed is replaced by a copy with the new count, the others stay the same objects. `ids`
    // gives the internal id of each project and folder row; with `allowArchived` archived children
    // count too.
    QCoro::Task<QList<ListItemRef>> withCountsNow(QList<ListItemRef> rows, QHash<QString, qint64> ids,
                                                  bool allowArchived = false);

    // Attachment rows; the file data comes from the resource's metadata and the file store.
    QCoro::Task<std::shared_ptr<const FileItemInfo>> mapToFileListItem(QVResource resource);
    QCoro::Task<std::shared_ptr<const AudioItemInfo>> mapToAudioListItem(QVResource resource);
    QCoro::Task<std::shared_ptr<const ImageItemInfo>> mapToImageListItem(QString sectionId,
                                                                         QVResource resource);

    // Recurring tasks become their done copies and the task on its first open occurrence (finished
    // series leave only their copies); then split and sorted as `splitObjectsByState`.
    QCoro::Task<ObjectsResult<QVTask>> prepareTaskList(QList<QVTask> tasks,
                                                       PrepareTaskListOptions options = {});

    // Active and done (completed or cancelled) objects without the inbox project; sorted only with
    // `useDefaultSorting`.
    template<typename T>
    static ObjectsResult<T> splitObjectsByState(const QList<T> &objects,
                                                const std::optional<QVSorting> &sorting = std::nullopt,
                                                bool useDefaultSorting = false)
    {
        return ListItemsHelper::splitObjectsByState(objects, useDefaultSorting, sorting);
    }

protected:
    std::shared_ptr<TaskRepository> taskRepo();
    std::shared_ptr<ProjectRepository> projectRepo();
    std::shared_ptr<ContextRepository> contextRepo();
    std::shared_ptr<FolderRepository> folderRepo();
    std::shared_ptr<EventRepository> eventRepo();
    std::shared_ptr<ResourceRepository> resourceRepo();
    std::shared_ptr<AppSettings> appSettings();
    std::shared_ptr<const DeviceSettings> deviceSettings() const;
    const ListRowDependencies &rowDependencies() const { return m_rows; }
    const ChildCountFormatter &childCountFormatter() const { return m_childCountFormatter; }

private:
    // The data of task rows besides the tasks (see the class comment), read once for the rows of
    // all `lists`, and the rows from it.
    QCoro::Task<std::shared_ptr<TaskRowReads>> readTaskRows(QList<QList<QVTask>> lists,
                                                            TaskListItemsOptions options);
    QList<ListItemRef> buildTaskRows(QList<QVTask> tasks, const TaskListItemsOptions &options,
                                     const TaskRowReads &reads) const;
    // The row of a project with its count line, without the parent chip and the context chips
    // that `options` does not carry: those are read by the caller.
    std::shared_ptr<ProjectItemInfo> projectRow(const QVProject &project, std::optional<QString> subtitle,
                                                bool hasChild, bool includeContextsInfo,
                                                bool includeParentInfo,
                                                const ProjectListItemOptions &options) const;
    static std::shared_ptr<ContextItemInfo> contextRow(const QVContext &context, QString subtitle,
                                                       bool hasChild);
    static std::shared_ptr<FolderItemInfo> folderRow(const QVFolder &folder, QString subtitle, bool hasChild);

    ListRowDependencies m_rows;
    ChildCountFormatter m_childCountFormatter;
};
