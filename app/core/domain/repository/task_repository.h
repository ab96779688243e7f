#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/series_read.h"
#include "core/domain/model/task_list_head.h"
#include "core/domain/repository/data_repository.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <utility>

class QVTask;

// The task counts of one project: its active tasks in the asked statuses, its active one-off tasks
// with the default status, and whether it holds a recurring task in any state.
struct ProjectTaskCounts
{
    qint64 tasks = 0;
    qint64 oneOffTasks = 0;
    bool hasSeries = false;
    // Active series with the default status whose rule has no count of occurrences: each has an
    // open occurrence, whatever its events.
    qint64 endlessSeries = 0;
    // Whether there are active series with the default status that can end.
    bool hasEndingSeries = false;

    bool operator==(const ProjectTaskCounts &) const = default;
};

// The stored tasks. A save marks the task unsynchronised with the server-corrected now as its
// change date; the caller records its changed fields first and announces the change afterwards.
// The object handed in is copied: read the task back for the stored stamp.
class TaskRepository : public DataRepository<QVTask>
{
public:
    // Saves the task in one transaction. An active task reopens its completed project first.
    virtual QCoro::Task<qint64> saveTask(QVTask task) = 0;
    // Saves many tasks as saveTask saves each, in order, in one transaction of a few round trips:
    // for writes of many new tasks at once. Gives their internal ids in order; the first failing
    // task fails the call.
    virtual QCoro::Task<QList<qint64>> saveTasks(QList<QVTask> tasks) = 0;
    // Stores the status, favourite mark, change date and changed fields (and the rule, start and end dates)
    // of many tasks in one write and marks them unsynchronised; the caller sets the change date. None of the
    // rules of saveTask apply: for changes that leave them nothing to do.
    virtual QCoro::Task<> saveStatusChanges(QList<QVTask> tasks) = 0;

    virtual QCoro::Task<std::optional<QVTask>> getTask(QString uuid) = 0;
    // Active and completed tasks of the uuids.
    virtual QCoro::Task<QList<QVTask>> getTasksByUuids(QStringList uuids) = 0;
    virtual QCoro::Task<QList<QVTask>> getTasksByUuids(QStringList uuids, QList<QVObjectState> states) = 0;
    // The same by uuid, for a few tasks read again and again (a list's first screen).
    virtual QCoro::Task<QHash<QString, QVTask>> getTasksMappedByUuid(QStringList uuids,
                                                                     QList<QVObjectState> states) = 0;
    // Without statuses, any status.
    virtual QCoro::Task<QList<QVTask>>
    getAllTasks(QList<QVObjectState> states,
                std::optional<QList<QVObjectStatus>> statuses = std::nullopt) = 0;
    virtual QCoro::Task<QList<QVTask>> getFavoriteTasks() = 0;
    virtual QCoro::Task<QList<QVTask>> getFavoriteObjects() = 0;

    // --- along the tree and the context links ---
    virtual QCoro::Task<QList<QVTask>> getTasksByParent(
        QString parentUuid, QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed },
        QList<QVObjectStatus> statuses = { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled }) = 0;
    // The tasks of `getTasksByParent` in its order, the one-off ones carrying only what splits and
    // orders a list (as `getTaskKeysByDate`), the recurring ones whole. Whole tasks are keys too.
    virtual QCoro::Task<QList<QVTask>> getTaskKeysByParent(QString parentUuid, QList<QVObjectState> states,
                                                           QList<QVObjectStatus> statuses)
    {
        return getTasksByParent(std::move(parentUuid), std::move(states), std::move(statuses));
    }
    // The head of the open tasks of `getTaskKeysByParent` in a list of the sorting type whose stored
    // order names `named`: at least `rows` open one-off tasks unless there are fewer (see
    // TaskListHead). The statuses are those of the open tasks; the series come in `statuses`. Empty
    // where heads are not read.
    virtual QCoro::Task<std::optional<TaskListHead>> getTaskHeadByParent(QString parentUuid,
                                                                         QList<QVObjectStatus> openStatuses,
                                                                         QList<QVObjectStatus> statuses,
                                                                         std::optional<QVSortingType> type,
                                                                         QStringList named, qsizetype rows)
    {
        Q_UNUSED(parentUuid);
        Q_UNUSED(openStatuses);
        Q_UNUSED(statuses);
        Q_UNUSED(type);
        Q_UNUSED(named);
        Q_UNUSED(rows);
        co_return std::nullopt;
    }
    // The same for the tasks of `getTaskKeysWithoutPriority`, a list without a stored order; a head
    // of no rows only counts them.
    virtual QCoro::Task<std::optional<TaskListHead>> getTaskHeadWithoutPriority(qsizetype rows)
    {
        Q_UNUSED(rows);
        co_return std::nullopt;
    }
    // The same for the open tasks of `getTaskKeysByContext` of a stored context, its series whole.
    virtual QCoro::Task<std::optional<TaskListHead>> getTaskHeadByContext(QString contextUuid,
                                                                          std::optional<QVSortingType> type,
                                                                          QStringList named, qsizetype rows)
    {
        Q_UNUSED(contextUuid);
        Q_UNUSED(type);
        Q_UNUSED(named);
        Q_UNUSED(rows);
        co_return std::nullopt;
    }
    // The same for the open tasks of `getTasksByContext("no_context")`, as that list orders them: by
    // parent, then by the rule of a list without a stored order; its series whole. The one-off
    // tasks carry their parent's uuid. `openOneOffCount` counts them all only when that is below
    // `rows`. Empty where heads are not read or the parents' order needs the whole list.
    virtual QCoro::Task<std::optional<TaskListHead>> getNoContextTaskHead(qsizetype rows)
    {
        Q_UNUSED(rows);
        co_return std::nullopt;
    }
    // Project internal id -> its active and completed tasks with the default status.
    virtual QCoro::Task<QHash<qint64, QList<QVTask>>> getTasksByParents(QList<qint64> parentIds) = 0;
    // The active recurring tasks with the default status of the projects (by internal id) whose rule
    // has a count of occurrences, the only series that can end; without their contexts: for
    // counting their occurrences.
    virtual QCoro::Task<QList<QVTask>> getEndingSeriesByParents(QList<qint64> parentIds) = 0;
    virtual QCoro::Task<QList<QVTask>>
    getTasksByContext(QString contextUuid,
                      QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed }) = 0;
    // The tasks of `getTasksByContext` in its order, as `getTaskKeysByParent` gives them.
    virtual QCoro::Task<QList<QVTask>> getTaskKeysByContext(QString contextUuid, QList<QVObjectState> states)
    {
        return getTasksByContext(std::move(contextUuid), std::move(states));
    }
    virtual QCoro::Task<QList<QVTask>> getTasksWithoutPriority() = 0;
    // The tasks of `getTasksWithoutPriority` in its order, as `getTaskKeysByParent` gives them.
    virtual QCoro::Task<QList<QVTask>> getTaskKeysWithoutPriority() { return getTasksWithoutPriority(); }
    // The titles along the path of the task's project, outermost first.
    virtual QCoro::Task<QStringList> getParentTitleBreadcrumb(QString parentUuid) = 0;
    // Project uuid -> the titles along its path.
    virtual QCoro::Task<QHash<QString, QStringList>>
    getParentTitleBreadcrumbList(QStringList projectUuids) = 0;

    // --- by date ---
    virtual QCoro::Task<QList<QVTask>> getTasksByDate(QDateTime day, bool alsoAvailable, bool completed) = 0;
    // The tasks of `getTasksByDate` carrying only what splits and orders a day's list: internal id,
    // uuid, title, state, status, and start, end, creation and completion dates.
    virtual QCoro::Task<QList<QVTask>> getTaskKeysByDate(QDateTime day, bool alsoAvailable,
                                                         bool completed) = 0;
    // The head of the open one-off tasks of `getTaskKeysByDate` that a day's list shows first (active,
    // the default status, due on the day or for today before it) in the order of the sorting type
    // whose stored order names `named`: at least `rows` of them unless there are fewer, with
    // `openOneOffCount` counting them all (see TaskListHead; no series). Empty where heads are not
    // read.
    virtual QCoro::Task<std::optional<TaskListHead>>
    getTaskHeadByDate(QDateTime day, std::optional<QVSortingType> type, QStringList named, qsizetype rows)
    {
        Q_UNUSED(day);
        Q_UNUSED(type);
        Q_UNUSED(named);
        Q_UNUSED(rows);
        co_return std::nullopt;
    }
    virtual QCoro::Task<QList<QVTask>> getRecurringTasksByDate(
        QDateTime day, QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed }) = 0;
    // The same series, with the earlier read of them that they differ from only in written rows.
    virtual QCoro::Task<SeriesRead> getRecurringSeriesByDate(QDateTime day, QList<QVObjectState> states) = 0;
    virtual QCoro::Task<QList<QVTask>> getRecurringTasksBeforeDate(QDateTime day) = 0;
    // The completed tasks (one copy per completion or skip of an occurrence) and the keys of the
    // skipped occurrences.
    virtual QCoro::Task<std::pair<QList<QVTask>, QSet<QString>>> getCompletedTasks() = 0;

    // --- counts ---
    // Tasks in every state.
    virtual QCoro::Task<qint64> getTaskCount() = 0;
    // Active and completed direct tasks of the project.
    virtual QCoro::Task<qint64> getTaskCountByParent(QString projectUuid) = 0;
    // Project internal id -> its counts (active tasks in the statuses); projects without tasks are
    // missing.
    virtual QCoro::Task<QHash<qint64, ProjectTaskCounts>>
    getTaskCountsByParents(QList<qint64> parentIds, QList<QVObjectStatus> statuses) = 0;
    virtual QCoro::Task<qint64> getTaskCountByContext(QString contextUuid) = 0;
    // Context internal id (at least one) -> the count of its subtree.
    virtual QCoro::Task<QHash<qint64, qint64>> getTaskCountByContexts(QList<qint64> contextIds) = 0;
    virtual QCoro::Task<qint64> getTaskCountByDate(QDateTime day) = 0;
    virtual QCoro::Task<qint64> getTaskCountWithoutPriority() = 0;
};
