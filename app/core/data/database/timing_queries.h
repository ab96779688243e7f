#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_select.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

struct TimedObject;
struct TimingSpan;

// Timings beside the read of one timing (TimingQuery). Parent types and states are given as their
// stored codes.

// The timings of one object (by its type and internal id) in the given states, with the object's
// uuid as "parent".
class TimingsQuery : public BaseQuery
{
public:
    TimingsQuery(int parentType, qint64 parentId, QList<int> states, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    int m_parentType;
    qint64 m_parentId;
    QList<int> m_states;
};

// The timings in the given states that started between 00:00:00 of the first day and 23:59:59 of
// the last day, whose parent is an existing task, project, folder or context.
class TimingsForPeriodQuery : public BaseQuery
{
public:
    TimingsForPeriodQuery(QDateTime firstDay, QDateTime lastDay, QList<int> states, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;
    // The same timings in their light form, made on the SQL thread.
    QCoro::Task<QList<TimingSpan>> spans();

private:
    qint64 m_start;
    qint64 m_end;
    QList<int> m_states;
};

// Marks every timing of one object deleted (stop dates untouched) with the server-corrected now as
// change date, unsynchronised.
class DeleteTimingQuery : public BaseQuery
{
public:
    DeleteTimingQuery(int parentType, qint64 parentId, DbExecutor executor, ServerClock clock);

    QCoro::Task<> remove();

private:
    int m_parentType;
    qint64 m_parentId;
    ServerClock m_clock;
};

// The timings in state active of one object (by type code and uuid) and of everything below it:
// a folder's sub-folders, their projects and those projects' tasks; a project's tasks; a context's
// sub-contexts and the projects and tasks that carry one of them (not the tasks of those projects).
// One recursive statement; a loop in synced parent links ends because every object is visited
// once, and a timing reached over two ways comes once. Deleted descendants are left out. Only the
// columns of a TimingSpan are read, from a covering index, straight into spans on the SQL thread.
class SubtreeTimingsQuery : public BaseQuery
{
public:
    SubtreeTimingsQuery(int rootType, QString rootUuid, DbExecutor executor);

    QCoro::Task<QList<TimingSpan>> spans();

private:
    int m_rootType;
    QString m_rootUuid;
};

// Every timing without stop date (any state) whose parent exists.
class RunningTimingsQuery : public BaseQuery
{
public:
    explicit RunningTimingsQuery(DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
};

// The tasks, projects, folders and contexts among the uuids in the given states, in their light
// form, in one statement typed on the SQL thread (tasks, then projects, folders and contexts).
class TimedObjectsQuery : public BaseQuery
{
public:
    TimedObjectsQuery(QStringList uuids, QList<int> states, DbExecutor executor);

    QCoro::Task<QList<TimedObject>> get();

private:
    QStringList m_uuids;
    QList<int> m_states;
};
