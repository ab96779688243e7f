#pragma once

#include "core/data/database/base_query.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/repository/task_repository.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// The reads that give numbers of objects. States and statuses are given as their stored codes. A
// map count gives id -> count; ids that the statement gives no row are missing.

// The objects of a kind in the given states (and statuses, when a non-empty list is given), except
// those with the uuids to ignore.
class ObjectCountQuery : public BaseQuery
{
public:
    ObjectCountQuery(QVObjectType type, QList<int> states, DbExecutor executor,
                     std::optional<QList<int>> statuses = std::nullopt, QStringList uuidsToIgnore = {});

    QCoro::Task<qint64> get();

private:
    QString m_tableName;
    QList<int> m_states;
    std::optional<QList<int>> m_statuses;
    QStringList m_uuidsToIgnore;
};

// The active tasks or projects with the default status linked to a context or to any context of
// its subtree, each counted once; with "no_context", those without any link.
class ContextObjectCountQuery : public BaseQuery
{
public:
    ContextObjectCountQuery(QVObjectType type, QString contextUuid, DbExecutor executor);

    QCoro::Task<qint64> get();

private:
    QString m_tableName;
    QString m_contextUuid;
};

// The same count for each of several contexts (by internal id) at once; a context whose subtree
// has nothing to count is missing. Needs at least one id.
class ContextObjectCountMapQuery : public BaseQuery
{
public:
    // Up to `fewLinks` links of the asked subtrees are read from the contexts' side (see `get`).
    ContextObjectCountMapQuery(QVObjectType type, QList<qint64> contextIds, DbExecutor executor,
                               qint64 fewLinks = kFewLinks);

    QCoro::Task<QHash<qint64, qint64>> get();

private:
    // Up to this many contexts walk their subtrees in SQL; more read the tree and links once.
    static constexpr qsizetype kWalkedContexts = 8;
    // Each link read from the contexts' side fetches its object's row on its own; a walk of the
    // objects in the state costs about as much as this many of those.
    static constexpr qint64 kFewLinks = 5000;
    qint64 m_fewLinks;
    QCoro::Task<QHash<qint64, qint64>> walked();

    QString m_tableName;
    QList<qint64> m_contextIds;
};

// The children of one parent (by uuid) in the given states; recursively (not for tasks), the active
// descendants at every depth below active parents.
class ChildCountQuery : public BaseQuery
{
public:
    ChildCountQuery(QVObjectType type, QList<int> states, QString parentUuid, bool recursive,
                    DbExecutor executor);

    QCoro::Task<qint64> get();

private:
    QVObjectType m_type;
    QString m_tableName;
    QString m_parentTableName;
    QList<int> m_states;
    QString m_parentUuid;
    bool m_recursive;
};

// The children counts of several parents (by internal id). Plainly: the children in the states and
// statuses, a parent without any missing. Recursively: the active descendants with the statuses
// below active parents with the statuses, every parent with a row. The recursive form needs an id.
class ChildCountMapQuery : public BaseQuery
{
public:
    ChildCountMapQuery(QVObjectType type, QList<qint64> parentIds, QList<int> states, QList<int> statuses,
                       bool recursive, DbExecutor executor);

    QCoro::Task<QHash<qint64, qint64>> get();

private:
    SqlStatement plainStatement() const;
    SqlStatement recursiveStatement() const;

    QVObjectType m_type;
    QString m_tableName;
    QString m_parentTableName;
    QList<qint64> m_parentIds;
    QList<int> m_states;
    QList<int> m_statuses;
    bool m_recursive;
};

// The tasks of several projects (by internal id) in one grouped statement: per project its active
// tasks with the statuses, its active one-off tasks with the default status, and whether it holds a
// recurring task in any state. A project with neither an active task nor a series is missing.
class ProjectTaskCountsQuery : public BaseQuery
{
public:
    ProjectTaskCountsQuery(QList<qint64> projectIds, QList<int> statuses, DbExecutor executor);

    SqlStatement statement() const;
    QCoro::Task<QHash<qint64, ProjectTaskCounts>> get();

private:
    QList<qint64> m_projectIds;
    QList<int> m_statuses;
};

// The tasks or projects in the states (active) with the default status that have no link to a priority
// context (the inbox and the one-step-actions project are never counted).
class ObjectCountWithoutPriorityQuery : public BaseQuery
{
public:
    ObjectCountWithoutPriorityQuery(QVObjectType type, DbExecutor executor, QList<int> states = { 0 });

    QCoro::Task<qint64> get();

private:
    QString m_tableName;
    QList<int> m_states;
};
