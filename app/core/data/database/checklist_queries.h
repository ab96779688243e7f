#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_select.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// The stored checklist items of tasks. An item of a recurring task carries its occurrence day
// ("task_date", the day's local midnight as an instant); the items of a one-off task carry none.

// One count request: a task's internal id and, for an occurrence of a recurring task, its day.
using ChecklistCountRequest = std::pair<qint64, std::optional<QDateTime>>;

// The requests as rows of (task id, day in seconds or NULL), bound as one JSON array of pairs
// whatever their number.
SqlStatement checklistRequestRows(const QList<ChecklistCountRequest> &requests);
// The tasks that have items, in any state and on any day.
SqlStatement checklistParents();

// The items of one task in the given states: without a day the undated ones, with a day those of
// that occurrence. Rows of the object SELECT of checklist items.
class ChecklistsQuery : public BaseQuery
{
public:
    ChecklistsQuery(qint64 taskId, std::optional<QDateTime> taskDate, QList<int> states, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    qint64 m_taskId;
    std::optional<QDateTime> m_taskDate;
    QList<int> m_states;
};

// The occurrence day of the task's item in the given states that was changed last; absent when
// there is none or it has no day.
class ChecklistsLatestDateQuery : public BaseQuery
{
public:
    ChecklistsLatestDateQuery(qint64 taskId, QList<int> states, DbExecutor executor);

    QCoro::Task<std::optional<QDateTime>> get();

private:
    qint64 m_taskId;
    QList<int> m_states;
};

// Task id -> number of checklist items in the given states.
//
// For one-off tasks (the default) the undated items of each requested task; tasks without any are
// missing. For occurrences of recurring tasks (`forRecurringTasks`) the items of the requested
// day; an occurrence without any items shows the number of the task's last-changed occurrence (what
// it will show once opened), one whose items are all deleted 0. The recurring form needs at least
// one request.
class ChecklistItemCountQuery : public BaseQuery
{
public:
    ChecklistItemCountQuery(QList<ChecklistCountRequest> requests, QList<int> states, DbExecutor executor);
    static ChecklistItemCountQuery forRecurringTasks(QList<ChecklistCountRequest> requests, QList<int> states,
                                                     DbExecutor executor);

    QCoro::Task<QHash<qint64, qint64>> get();

    SqlStatement recurringStatement() const;

private:
    QCoro::Task<QHash<qint64, qint64>> getForRecurringTasks();

    QList<ChecklistCountRequest> m_requests;
    QList<int> m_states;
    bool m_queryForRecurringTasks = false;
};

// Marks every item of a task deleted (every occurrence, every state) with the server-corrected now
// as change date, unsynchronised.
class DeleteChecklistQuery : public BaseQuery
{
public:
    DeleteChecklistQuery(qint64 taskId, DbExecutor executor, ServerClock clock);

    QCoro::Task<> remove();

private:
    qint64 m_taskId;
    ServerClock m_clock;
};
