#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/kept_match_count.h"
#include "core/data/database/object_select.h"
#include "core/data/database/task_keys.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <utility>

// The reads that walk the object tree and the context links. States and statuses are given as
// their stored codes; the object reads give the rows of the kind's object SELECT.

// The objects under any of several parents (by internal id), in the given states and with the
// default status. The rows carry their "parent_id".
class ChildrenMapQuery : public BaseQuery
{
public:
    ChildrenMapQuery(const ObjectTable &table, QList<qint64> parentIds, DbExecutor executor,
                     QList<int> states = { 0, 2 });

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    QList<qint64> m_parentIds;
    QList<int> m_states;
};

// The active recurring tasks with the default status under any of several projects (by internal
// id) whose rule has a count of occurrences: the object SELECT of tasks, without their contexts.
class EndingSeriesByParentsQuery
{
public:
    explicit EndingSeriesByParentsQuery(QList<qint64> parentIds);

    SqlStatement statement() const;

private:
    ObjectSelect m_getter;
    QList<qint64> m_parentIds;
};

// The chain of ancestors of objects, as one field ("title" or "uuid") of each: for every uuid, the
// values from the outermost ancestor down to the object itself. Uuids without a row are missing.
class ParentBreadcrumbQuery : public BaseQuery
{
public:
    ParentBreadcrumbQuery(QStringList uuids, QVObjectType type, QString field, DbExecutor executor);

    QCoro::Task<QHash<QString, QStringList>> get();

private:
    QStringList m_uuids;
    QString m_tableName;
    QString m_parentTableName;
    QString m_field;
};

// Contexts by uuid in the given states.
class ContextsQuery : public BaseQuery
{
public:
    static ContextsQuery byObjects(QStringList uuids, QList<int> states, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ContextsQuery(QStringList uuids, QList<int> states, DbExecutor executor);

    ObjectSelect m_getter;
    QStringList m_uuids;
    QList<int> m_states;
};

// Tasks or projects linked to one context (not to its sub-contexts), or with "no_context" those
// linked to no existing context; archived ones are left out.
class ContextObjectsQuery : public BaseQuery
{
public:
    static const QString noContext;

    ContextObjectsQuery(const ObjectTable &table, QString contextUuid, QList<int> states,
                        DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;
    // Tasks of a stored context only: the keys of every linked task in the order of `statement`,
    // each with whether it recurs (see task_keys::readWithSeries), and the recurring ones among them
    // whole, by their internal ids.
    SqlStatement keyStatement() const;
    SqlStatement seriesStatement(const QList<qint64> &ids) const;
    // Tasks of a stored context only: the head of its open one-off tasks in the order of a list (see
    // task_keys::HeadRead; counted by the caller through `openMatch`), the keys of those of the uuids,
    // and its series whole.
    task_keys::HeadRead headRead(std::optional<QVSortingType> type, qsizetype rows) const;
    KeptMatchCount::Match openMatch() const;
    SqlStatement namedKeyStatement(const QStringList &uuids) const;
    SqlStatement linkedSeriesStatement() const;
    // Task internal id -> its first link to the context, of the ids given last as a JSON array.
    SqlStatement linkPlacesStatement() const;

private:
    QString rest() const;
    // The open one-off tasks linked to the context, without a join: a task linked twice is one task.
    std::pair<QString, QVariantList> openCondition() const;
    JoinClause links() const;
    QVariantList linkArguments() const;

    ObjectSelect m_getter;
    QString m_contextUuid;
    QList<int> m_states;
};

// The active favourites of a kind, whatever their status.
class FavoriteObjectsQuery : public BaseQuery
{
public:
    FavoriteObjectsQuery(const ObjectTable &table, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;

private:
    ObjectSelect m_getter;
};

// Tasks or projects with the default status that are linked to no priority context; the inbox
// and the one-step-actions project are never among the projects.
class ObjectsWithoutPriorityQuery : public BaseQuery
{
public:
    ObjectsWithoutPriorityQuery(const ObjectTable &table, DbExecutor executor, QList<int> states = { 0 });

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;
    // Tasks only: the keys of the active one-off tasks (see task_keys), in no given order.
    SqlStatement keyStatement() const;
    // Tasks only: the recurring tasks, whole.
    SqlStatement seriesStatement() const;
    // Tasks only: of each recurring task, its internal id, whether it lacks a start or an end, its
    // stored end and whether it has completed or skipped occurrences (see SeriesRows).
    SqlStatement seriesPlacesStatement() const;
    // Tasks only: the links of recurring tasks to the priority contexts, whose loss brings them into
    // the list.
    SqlStatement seriesPriorityLinksStatement() const;
    // Tasks only: the recurring tasks of the internal ids, whole.
    SqlStatement seriesStatement(const QList<qint64> &ids) const;
    // Tasks only: the head of the active one-off tasks in the order of a list (see
    // task_keys::HeadRead), counted by the caller through `oneOffMatch`.
    task_keys::HeadRead headRead(std::optional<QVSortingType> type, qsizetype rows) const;
    KeptMatchCount::Match oneOffMatch() const;

private:
    // Without `byState`, SQLite may not find the rows through the states.
    std::pair<QString, QVariantList> condition(bool byState = true) const;

    ObjectSelect m_getter;
    QList<int> m_states;
};

// Project uuid -> icon id, for the given projects in any state.
class ProjectIconIdMapQuery : public BaseQuery
{
public:
    ProjectIconIdMapQuery(QStringList uuids, DbExecutor executor);

    QCoro::Task<QHash<QString, qint64>> get();

private:
    QStringList m_uuids;
};
