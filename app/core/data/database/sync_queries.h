#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_select.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>

// What the synchronisation needs of the local database: the unsynchronised objects of a kind, the
// marking of objects as (not) synchronised, the stored change date of one object and the shift of
// the stored dates of unsynchronised objects by the server time difference.

// The unsynchronised rows of one kind; with the level, every row after its ancestors.
class ObjectsToSync : public BaseQuery
{
public:
    ObjectsToSync(const ObjectTable &table, bool withLevel, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
};

// The unsynchronised timings whose parent is of the given object type, with the parent's uuid.
class TimingsToSyncQuery : public BaseQuery
{
public:
    TimingsToSyncQuery(int parentTypeCode, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    int m_parentTypeCode;
};

// Sets "is_synced" (and clears "sync_fields" where the table has it) of the objects with the given
// uuids, in one batch.
class SetSyncFlagQuery : public BaseQuery
{
public:
    SetSyncFlagQuery(bool flag, const ObjectTable &table, QStringList uuids, DbExecutor executor);

    QCoro::Task<> exec();

private:
    bool m_flag;
    ObjectTable m_table;
    QStringList m_uuids;
};

// Moves "creation_date", "changed_date" (and for projects and tasks "completion_date") of every
// unsynchronised object of a kind by a number of seconds; the system objects stay as they are.
class AdjustObjectTimestamps : public BaseQuery
{
public:
    AdjustObjectTimestamps(qint64 seconds, const ObjectTable &table, DbExecutor executor);

    QCoro::Task<> exec();

private:
    qint64 m_seconds;
    ObjectTable m_table;
};

// The stored change date of one object (an instant), absent when there is no such row.
class ChangedDateQuery : public BaseQuery
{
public:
    ChangedDateQuery(QString uuid, const ObjectTable &table, DbExecutor executor);

    QCoro::Task<std::optional<QDateTime>> get();

private:
    QString m_uuid;
    ObjectTable m_table;
};
