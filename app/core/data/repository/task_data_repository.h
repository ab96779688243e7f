/*
 * Declares the task store as the domain layer sees it, with both the task calls and the general
 * object calls answered by one class. The public methods are the interface; behind them, the work
 * that must survive a suspension sits in private static coroutines that receive the data source
 * and clock as arguments. Saves pass through these inside a transaction, while reads go to the
 * data source directly. The clock comes from the mixin base and is set by whichever constructor is
 * used.
 */
#pragma once

#include "core/data/repository/now_corrector_mixin.h"
#include "core/domain/repository/task_repository.h"

#include <memory>

// A forward declaration keeps the data source's header out of the files that include this one.
class DataSource;

// TaskRepository over the data source. Work that continues after a suspension holds its own
// references to the data source and the sync configuration, never to the repository.
class TaskDataRepository final : public TaskRepository, public NowCorrectorMixin
{
public:
    // For ordinary use: the clock is taken from the data source, which must not be null because it
    // is dereferenced during construction.
    explicit TaskDataRepository(std::shared_ptr<DataSource> dataSource);
    // Over a transaction's handle, with the configuration of the repository that cascades.
    TaskDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock);

    // Gives the number returned by the data source for the saved row. The task is taken by value,
    // so the caller's object keeps its old change date and sync flag.
    QCoro::Task<qint64> saveTask(QVTask task) override;
    // One transaction for the whole list; a single active task without a project rejects all of
    // it.
    QCoro::Task<QList<qint64>> saveTasks(QList<QVTask> tasks) override;
    // Not a replacement for saveTasks: it updates chosen columns and trusts the caller's
    // changedDate.
    QCoro::Task<> saveStatusChanges(QList<QVTask> tasks) override;

    QCoro::Task<std::optional<QVTask>> getTask(QString uuid) override;
    // Leaves out deleted, archived and hidden tasks; the overload below lets the caller decide.
    QCoro::Task<QList<QVTask>> getTasksByUuids(QStringList uuids) override;
    QCoro::Task<QList<QVTask>> getTasksByUuids(QStringList uuids, QList<QVObjectState> states) override;
    QCoro::Task<QHash<QString, QVTask>> getTasksMappedByUuid(QStringList uuids,
                                                             QList<QVObjectState> states) override;
    QCoro::Task<QList<QVTask>> getAllTasks(QList<QVObjectState> states,
                                           std::optional<QList<QVObjectStatus>> statuses) override;
    QCoro::Task<QList<QVTask>> getFavoriteTasks() override;
    QCoro::Task<QList<QVTask>> getFavoriteObjects() override;

    QCoro::Task<QList<QVTask>> getTasksByParent(QString parentUuid, QList<QVObjectState> states,
                                                QList<QVObjectStatus> statuses) override;
    QCoro::Task<QList<QVTask>> getTaskKeysByParent(QString parentUuid, QList<QVObjectState> states,
                                                   QList<QVObjectStatus> statuses) override;
    // The result is optional, so callers must handle the case in which no head is supplied, for
    // instance by reading the full list.
    QCoro::Task<std::optional<TaskListHead>> getTaskHeadByParent(QString parentUuid,
                                                                 QList<QVObjectStatus> openStatuses,
                                                                 QList<QVObjectStatus> statuses,
                                                                 std::optional<QVSortingType> type,
                                                                 QStringList named, qsizetype rows) override;
    QCoro::Task<std::optional<TaskListHead>> getTaskHeadWithoutPriority(qsizetype rows) override;
    QCoro::Task<std::optional<TaskListHead>> getTaskHeadByContext(QString contextUuid,
                                                                  std::optional<QVSortingType> type,
                                                                  QStringList named, qsizetype rows) override;
    QCoro::Task<std::optional<TaskListHead>> getNoContextTaskHead(qsizetype rows) override;
    // Parents are given by internal id here, not by uuid as in getTasksByParent.
    QCoro::Task<QHash<qint64, QList<QVTask>>> getTasksByParents(QList<qint64> parentIds) override;
    QCoro::Task<QList<QVTask>> getTaskKeysByContext(QString contextUuid,
                                                    QList<QVObjectState> states) override;
    QCoro::Task<QList<QVTask>> getEndingSeriesByParents(QList<qint64> parentIds) override;
    QCoro::Task<QList<QVTask>> getTasksByContext(QString contextUuid, QList<QVObjectState> states) override;
    QCoro::Task<QList<QVTask>> getTasksWithoutPriority() override;
    QCoro::Task<QList<QVTask>> getTaskKeysWithoutPriority() override;
    // Expects the uuid of the project that holds the task, unlike getParentUuidBreadcrumb, which
    // takes the task's own uuid.
    QCoro::Task<QStringList> getParentTitleBreadcrumb(QString parentUuid) override;
    QCoro::Task<QHash<QString, QStringList>> getParentTitleBreadcrumbList(QStringList projectUuids) override;

    QCoro::Task<QList<QVTask>> getTasksByDate(QDateTime day, bool alsoAvailable, bool completed) override;
    QCoro::Task<QList<QVTask>> getTaskKeysByDate(QDateTime day, bool alsoAvailable, bool completed) override;
    QCoro::Task<std::optional<TaskListHead>> getTaskHeadByDate(QDateTime day,
                                                               std::optional<QVSortingType> type,
                                                               QStringList named, qsizetype rows) override;
    QCoro::Task<QList<QVTask>> getRecurringTasksByDate(QDateTime day, QList<QVObjectState> states) override;
    QCoro::Task<SeriesRead> getRecurringSeriesByDate(QDateTime day, QList<QVObjectState> states) override;
    QCoro::Task<QList<QVTask>> getRecurringTasksBeforeDate(QDateTime day) override;
    QCoro::Task<std::pair<QList<QVTask>, QSet<QString>>> getCompletedTasks() override;

    // Includes deleted, archived and hidden tasks, so it is not a count of what a list shows.
    QCoro::Task<qint64> getTaskCount() override;
    QCoro::Task<qint64> getTaskCountByParent(QString projectUuid) override;
    QCoro::Task<QHash<qint64, ProjectTaskCounts>>
    getTaskCountsByParents(QList<qint64> parentIds, QList<QVObjectStatus> statuses) override;
    QCoro::Task<qint64> getTaskCountByContext(QString contextUuid) override;
    QCoro::Task<QHash<qint64, qint64>> getTaskCountByContexts(QList<qint64> contextIds) override;
    QCoro::Task<qint64> getTaskCountByDate(QDateTime day) override;
    QCoro::Task<qint64> getTaskCountWithoutPriority() override;

    // Accepts only a QVTask behind the base reference; other types end in a failed task.
    QCoro::Task<qint64> saveObject(const QVBaseObject &object) override;
    QCoro::Task<std::optional<QVTask>> getObject(QString uuid) override;
    QCoro::Task<std::optional<QVTask>> getObjectById(qint64 internalId) override;
    QCoro::Task<QList<QVTask>> getObjectsByUuids(QStringList uuids) override;
    // The task's own uuid closes the path, so an empty list means that the task was not found.
    QCoro::Task<QStringList> getParentUuidBreadcrumb(QString uuid) override;

private:
    // These helpers are static and take their arguments by value, so each coroutine frame owns
    // what it uses after a wait. Making them ordinary members would tie them to the repository's
    // lifetime.
    static QCoro::Task<qint64> save(std::shared_ptr<DataSource> source, ServerClock clock, QVTask task);
    // Expects tasks already checked by saveTasks.
    static QCoro::Task<QList<qint64>> saveAll(std::shared_ptr<DataSource> source, ServerClock clock,
                                              QList<QVTask> tasks);
    static QCoro::Task<QStringList> uuidBreadcrumb(std::shared_ptr<DataSource> source, QString uuid);

    // Shared ownership lets running work take its own reference and outlive this object.
    std::shared_ptr<DataSource> m_dataSource;
};
