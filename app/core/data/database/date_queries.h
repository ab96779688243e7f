#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_select.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVTask;

// The reads of tasks and projects by their dates for one calendar day. Every statement uses the
// wall-clock seconds of the day's 00:00:00 and 23:59:59 as bounds; whether the day is today, past
// or future is decided from the device clock when the query is built.

// The wall-clock bounds of the calendar day of a date.
struct DayBounds
{
    qint64 start = 0; // 00:00:00
    qint64 end = 0; // 23:59:59

    static DayBounds of(const QDateTime &date);
};

// The one-off tasks (or the projects) of one day for the daily plan: due and overdue, with the
// also-available flag those running through the day, with the completed flag those completed that
// day.
class ObjectsByDateQuery : public BaseQuery
{
public:
    ObjectsByDateQuery(const ObjectTable &table, QDateTime date, DbExecutor executor, bool alsoAvailable,
                       bool completed);

    // The select of the day's rows: one arm per branch of the day's rule, the arms disjoint, each
    // in the order of its index (the reader orders the rows by id: sorting whole rows in SQL
    // costs as much as reading them).
    SqlStatement statement() const;

    // The same rows with only the columns that split and order a day's list, in this order:
    // internal_id, uuid, title, state, status, start_date, end_date, creation_date,
    // completion_date. No parent or context is joined.
    SqlStatement keyStatement() const;

private:
    // The selects of the arms (`armSelect` makes one from its condition), joined by UNION ALL.
    SqlStatement
    unionOfArms(const std::function<SqlStatement(const QString &, const QVariantList &)> &armSelect) const;
    QStringList arms() const;
    QStringList todayArms() const;
    QStringList pastArms() const;
    QStringList futureArms() const;

    ObjectSelect m_getter;
    DayBounds m_bounds;
    enum class Day { today, past, future } m_day;
    bool m_alsoAvailable;
    bool m_completed;
};

// The head of the open one-off tasks of a day's list, its first section: active tasks with the
// default status due on the day (for today also the overdue ones), read without reading the others.
// SQL orders them by the part of the day's order it can express (end, then start unless the order is
// manual, then creation); the first `rows` come with every task that ties with the last of them
// there and with the tasks the stored order names, so that ordering these keys in memory by the
// whole rule gives the section's first rows. The statements are built on the calling thread.
class DayHeadQuery
{
public:
    DayHeadQuery(const QDateTime &date, std::optional<QVSortingType> type, const QStringList &named,
                 qsizetype rows);

    // Run on the SQL thread: the keys (see task_keys::columnsOf) and the number of tasks that
    // match, in `count`; `countAll`, when given, counts them in place of a statement of their own.
    QList<QVTask> read(const SqlWorker::EachRow &each, qint64 *count,
                       const std::function<qint64()> &countAll = {}) const;

    // What the count selects from "Task": the condition, qualified with the table, and its values.
    const QString &where() const { return m_where; }
    const QVariantList &arguments() const { return m_arguments; }

    // The statements a read may run, for keeping its result under the data version.
    QList<SqlStatement> statements() const { return { m_head, m_ties, m_count, m_named }; }

private:
    // Rows read past the first ones, so that the ties of the last of them seldom need a statement
    // of their own.
    static constexpr qsizetype kTieRows = 16;

    SqlStatement m_head;
    SqlStatement m_ties; // its last values are the order's, taken from the head's last row
    SqlStatement m_count;
    SqlStatement m_named; // empty without named tasks
    QString m_where;
    QVariantList m_arguments;
    qsizetype m_rows;
    int m_orderColumns = 0;
};

// The recurring tasks in the given states with the default status started by the end of the day;
// except for today, only those whose repetition has not ended before the day.
class RecurringTasksByDateQuery : public BaseQuery
{
public:
    RecurringTasksByDateQuery(QDateTime date, QList<int> states, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;

private:
    ObjectSelect m_getter;
    DayBounds m_bounds;
    bool m_isToday;
    QList<int> m_states;
};

// Every active recurring task started by the end of the day.
class RecurringTasksBeforeDateQuery : public BaseQuery
{
public:
    RecurringTasksBeforeDateQuery(QDateTime date, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;

private:
    ObjectSelect m_getter;
    DayBounds m_bounds;
};

// Every completed task, and for every completion or skip event of a task that is not deleted a
// completed copy of that task dated on the event's day; newest first. The rows carry "event_type"
// (NULL for a completed task) and no "contexts".
class CompletedTasksQuery : public BaseQuery
{
public:
    explicit CompletedTasksQuery(DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

    static SqlStatement statement();
};

// The number of active one-off objects with the default status due on the day before 23:59:59 (for
// today also the overdue ones).
class ActiveObjectCountByDateQuery : public BaseQuery
{
public:
    ActiveObjectCountByDateQuery(QVObjectType type, QDateTime date, DbExecutor executor);

    QCoro::Task<qint64> get();

private:
    QString m_tableName;
    DayBounds m_bounds;
    bool m_isToday;
};

// The days of a span with at least one object that ActiveObjectCountByDateQuery counts, in one
// grouped statement over the span. Wall-clock days are whole multiples of 86,400 seconds, so the
// day of a due date is its seconds divided by that.
class DaysWithObjectsQuery : public BaseQuery
{
public:
    DaysWithObjectsQuery(QVObjectType type, QDate firstDay, QDate lastDay, QDate today, DbExecutor executor);

    QCoro::Task<QSet<QDate>> get();

    SqlStatement statement() const;

private:
    QString m_tableName;
    QDate m_firstDay;
    QDate m_lastDay;
    QDate m_today;
};
