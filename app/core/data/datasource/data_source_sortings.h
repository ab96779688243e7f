#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/kept_reads.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QVSorting;

// The data source's operations on stored list orders beside saving them (`saveObject`).
class DataSourceSortings
{
public:
    virtual ~DataSourceSortings() = default;
    virtual DbExecutor executor() const = 0;
    // The server-corrected clock over this handle's stored time difference.
    virtual ServerClock serverClock() const = 0;

    // The order of the list, in any state, or absent.
    QCoro::Task<std::optional<QVSorting>> getSorting(QString listId, QVSortingListType listType);
    // The orders of the lists of one type by list id (lists without an order are left out), in
    // one read.
    QCoro::Task<QHash<QString, QVSorting>> getSortings(QStringList listIds, QVSortingListType listType);
    // Every order of the list type, in any state.
    QCoro::Task<QList<QVSorting>> getAllSortings(QVSortingListType listType);
    // The daily plan's and the favourites' orders are marked deleted; any other is removed.
    QCoro::Task<> deleteSorting(QString listId, QVSortingListType listType);

private:
    KeptReads m_kept;
};
