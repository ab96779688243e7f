#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/kept_match_count.h"
#include "core/data/database/object_select.h"
#include "core/data/database/task_keys.h"

#include <QtCore/QHash>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// The reads by identity, by state and of tree roots and children. Each runs the object SELECT of
// its kind and gives the result rows; states and statuses are given as their stored codes.

// One object by uuid (or, `byCustomField`, by internal id), in any state.
class ObjectQuery : public BaseQuery
{
public:
    ObjectQuery(const ObjectTable &table, QString uuid, DbExecutor executor);
    static ObjectQuery byCustomField(const ObjectTable &table, qint64 internalId, DbExecutor executor);

    QCoro::Task<std::optional<QVariantMap>> get();

private:
    ObjectQuery(const ObjectTable &table, QString column, QVariant value, DbExecutor executor);

    ObjectSelect m_getter;
    QString m_column;
    QVariant m_value;
};

// The objects in the given states, optionally also filtered by status and by uuids.
class ObjectsQuery : public BaseQuery
{
public:
    ObjectsQuery(const ObjectTable &table, QList<int> states, DbExecutor executor,
                 std::optional<QList<int>> statuses = std::nullopt);
    static ObjectsQuery byUuids(const ObjectTable &table, QStringList uuids, QList<int> states,
                                DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;

private:
    ObjectSelect m_getter;
    QList<int> m_states;
    std::optional<QList<int>> m_statuses;
    std::optional<QStringList> m_uuids;
};

// The objects with the given uuids, in any state; the uuids travel as one bound value, so the
// statement text is the same for any number of them.
class ObjectsByUuidQuery : public BaseQuery
{
public:
    ObjectsByUuidQuery(const ObjectTable &table, QStringList uuids, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    QStringList m_uuids;
};

// The objects under one parent (by its uuid), or the roots when no parent is given, in the given
// states; folders, projects and tasks also by status (default: default and cancelled).
class ChildrenQuery : public BaseQuery
{
public:
    ChildrenQuery(const ObjectTable &table, std::optional<QString> parentUuid, QList<int> states,
                  DbExecutor executor, QList<int> statuses = { 0, 2 });

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;
    // Tasks only: the keys of the one-off children (see task_keys), in the order of `statement`.
    SqlStatement keyStatement() const;
    // Tasks only: the recurring children, whole.
    SqlStatement seriesStatement() const;
    // Tasks only: the head of the one-off children in the order of a list (see task_keys::HeadRead),
    // counted by the caller through `oneOffMatch`.
    task_keys::HeadRead headRead(std::optional<QVSortingType> type, qsizetype rows) const;
    // Tasks only: the one-off children, as a count kept across writes sees them.
    KeptMatchCount::Match oneOffMatch() const;
    // Tasks only: the keys of the one-off children of the uuids.
    SqlStatement namedKeyStatement(const QStringList &uuids) const;

private:
    std::pair<QString, QVariantList> condition() const;

    ObjectSelect m_getter;
    std::optional<QString> m_parentUuid;
    QList<int> m_states;
    QList<int> m_statuses;
};

// Context uuid -> internal id, for the given context uuids (any state).
class ObjectIdsQuery : public BaseQuery
{
public:
    ObjectIdsQuery(QStringList uuids, DbExecutor executor);

    QCoro::Task<QHash<QString, qint64>> get();

private:
    QStringList m_uuids;
};

// One timing with the uuid of its parent (a task, project, folder or context that exists), read
// over the four parent tables in one statement; without a uuid, the first running timing.
class TimingQuery : public BaseQuery
{
public:
    TimingQuery(DbExecutor executor, std::optional<QString> uuid = std::nullopt);

    QCoro::Task<std::optional<QVariantMap>> get();

    // The timings matching the condition `where` on "Timing", each with its parent's uuid as
    // "parent", those without a stored parent left out, by row id.
    static SqlStatement parentUnion(const QString &where, const QVariantList &whereArgs);
    // The expression giving a "Timing" row's parent uuid (NULL without a stored parent).
    static QString parentUuidColumn();

private:
    std::optional<QString> m_uuid;
};

// The timings with the given uuids, each with the uuid of its parent, as TimingQuery reads one.
class TimingsByUuidQuery : public BaseQuery
{
public:
    TimingsByUuidQuery(DbExecutor executor, QStringList uuids);

    QCoro::Task<QList<QVariantMap>> get();

private:
    QStringList m_uuids;
};
