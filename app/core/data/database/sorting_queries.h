#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_select.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>

// Stored list orders, one per (list type code, list id).

// The order of one list, in any state.
class SortingQuery : public BaseQuery
{
public:
    SortingQuery(int listType, QString listId, DbExecutor executor);

    QCoro::Task<std::optional<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    int m_listType;
    QString m_listId;
};

// The orders of many lists of one type, in any state: one statement for all of them.
class SortingsQuery : public BaseQuery
{
public:
    SortingsQuery(int listType, QStringList listIds, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    int m_listType;
    QStringList m_listIds;
};

// The orders of one list type, in any state, as `SortingQuery` reads one.
class SortingsOfTypeQuery : public BaseQuery
{
public:
    SortingsOfTypeQuery(int listType, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    ObjectSelect m_getter;
    int m_listType;
};

// Deletes the order of one list: the orders of the daily plan and the favourites stay, marked
// deleted with the server-corrected now and unsynchronised; every other order is removed.
class DeleteSortingQuery : public BaseQuery
{
public:
    DeleteSortingQuery(int listType, QString listId, DbExecutor executor, ServerClock clock);

    QCoro::Task<> remove();

private:
    int m_listType;
    QString m_listId;
    ServerClock m_clock;
};
