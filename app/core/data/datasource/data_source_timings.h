#pragma once

#include "core/data/database/db_executor.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

class QVTiming;
struct TimedObject;
struct TimingSpan;

// The data source's operations on timings beside saving them (`saveObject`) and reading one by
// uuid (`getObject`). A timing is returned with its parent's uuid only while its parent row exists.
class DataSourceTimings
{
public:
    virtual ~DataSourceTimings() = default;
    virtual DbExecutor executor() const = 0;
    // The server-corrected clock over this handle's stored time difference.
    virtual ServerClock serverClock() const = 0;

    // The first timing without stop date (in any state), or absent.
    QCoro::Task<std::optional<QVTiming>> getGlobalActiveTiming();
    QCoro::Task<QList<QVTiming>> getTimings(qint64 parentId, QVObjectType parentType,
                                            QList<QVObjectState> states);
    // The timings in the states that started from 00:00:00 of the first day to 23:59:59 of the last.
    QCoro::Task<QList<QVTiming>> getTimingsForPeriod(QDateTime firstDay, QList<QVObjectState> states,
                                                     QDateTime lastDay);
    // The same in the light form: only what totals need.
    QCoro::Task<QList<TimingSpan>> getTimingSpansForPeriod(QDateTime firstDay, QList<QVObjectState> states,
                                                           QDateTime lastDay);
    // Marks every timing of the object deleted.
    QCoro::Task<> deleteAllTimings(qint64 parentId, QVObjectType parentType);
    // The active timings of the object and its descendants (SubtreeTimingsQuery), in one read.
    QCoro::Task<QList<TimingSpan>> getTimingSpansRecursive(QVObjectType type, QString uuid);
    // The tasks, projects, folders and contexts among the uuids in the states, in their light form
    // (TimedObjectsQuery), in one read.
    QCoro::Task<QList<TimedObject>> getTimedObjects(QStringList uuids, QList<QVObjectState> states);
    // Every timing without stop date, in any state.
    QCoro::Task<QList<QVTiming>> getRunningTimings();
};
