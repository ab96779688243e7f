#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/qv_sorting.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QVSorting;

// The stored orders of lists, one per (list type, list id). Saving stores the order as it is; to
// replace a stored order, give the new one the internal id of the stored one. Nothing here
// announces a change.
class SortingRepository
{
public:
    virtual ~SortingRepository() = default;

    // The order of the list in any state (a deleted one too), or absent.
    virtual QCoro::Task<std::optional<QVSorting>> getSorting(QString listId, QVSortingListType listType) = 0;
    // The orders of the lists of one type by list id, in one read; lists without one are absent.
    virtual QCoro::Task<QHash<QString, QVSorting>> getSortings(QStringList listIds,
                                                               QVSortingListType listType) = 0;
    // Every order of the list type, in any state, in one read (for trees that order the
    // children of many parents).
    virtual QCoro::Task<QList<QVSorting>> getAllSortings(QVSortingListType listType) = 0;
    // The daily plan's and the favourites' orders stay marked deleted; any other is removed.
    virtual QCoro::Task<> deleteSorting(QString listId, QVSortingListType listType) = 0;
    virtual QCoro::Task<qint64> saveSorting(QVSorting sorting) = 0;
};
